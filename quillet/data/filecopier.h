#pragma once

#include <QString>

class QFileDevice;

namespace quillet {

// The file operations of the export, behind an interface so that a test can make one fail.
// Direct file operations only: no command processor, so any character in a folder's name
// works.
class FileCopier {
public:
    virtual ~FileCopier();

    virtual bool exists(const QString& path) const;

    // Copies `from` to `to`, replacing a file of that name: the bytes go to a temporary file
    // in the destination folder, are flushed to the disk and renamed to `to` only when all are
    // there, so a failed copy leaves `to` as it was and no part of a file behind. Returns an
    // empty text, or the failure's text for the user.
    QString copy(const QString& from, const QString& to);

protected:
    // The steps of a copy that a test may fail.
    virtual bool write(QFileDevice& destination, const char* data, qint64 size);
    virtual bool commit(QFileDevice& destination);
};

} // namespace quillet
