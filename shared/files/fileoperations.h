#pragma once

#include <QString>

class QFileDevice;

// Files of the invoice folders, read and written directly.
namespace files {

// The file operations of the export, behind an interface so that a test can make one fail.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    // Whether a file (not a folder) of that full name exists; never for an empty name.
    virtual bool exists(const QString& path) const = 0;
    // Deletes a file; false when it could not.
    virtual bool remove(const QString& path) = 0;
    // Copies `source` to `target`, replacing a file of that name: afterwards `target` is the
    // whole copy, or, on failure, as it was before and nothing else is left beside it. On
    // failure `error` says why.
    virtual bool copy(const QString& source, const QString& target, QString& error) = 0;
};

// The files of the disk, read and written directly (no command processor). A copy is written
// to a temporary name in the target's folder, flushed (and, with `syncToDisk`, forced onto the
// disk), and then renamed to the target, which replaces an earlier file in one step; a copy
// that fails removes its temporary file again.
class DiskFiles : public FileOperations {
public:
    explicit DiskFiles(bool syncToDisk = true) : syncToDisk_(syncToDisk) {}

    bool exists(const QString& path) const override;
    bool remove(const QString& path) override;
    bool copy(const QString& source, const QString& target, QString& error) final;

protected:
    // The steps of a copy, each a seam where a test makes the copy fail half-way.
    virtual bool write(QFileDevice& file, const char* data, qint64 size);
    virtual bool syncFile(QFileDevice& file);
    virtual bool rename(const QString& from, const QString& to, QString& error);

private:
    bool syncToDisk_;
};

} // namespace files
