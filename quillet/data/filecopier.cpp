/*
 * The export's file copy, built on QFile and QSaveFile, with write and commit as virtual steps
 * that a test subclass can make fail. copy reads the source in chunks, hands each chunk to write
 * and ends with commit. Every failure becomes one text naming both paths in native form.
 */
#include "data/filecopier.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace quillet {

FileCopier::~FileCopier() = default;

bool FileCopier::exists(const QString& path) const {
    return QFile::exists(path);
}

bool FileCopier::write(QFileDevice& destination, const char* data, qint64 size) {
    // A short write counts as a failure, just like -1.
    return destination.write(data, size) == size;
}

bool FileCopier::commit(QFileDevice& destination) {
    return static_cast<QSaveFile&>(destination).commit();
}

QString FileCopier::copy(const QString& from, const QString& to) {
    auto failure = [&](const QString& why) {
        return QStringLiteral("%1 → %2: %3")
            .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to), why);
    };
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return failure(source.errorString());
    // QSaveFile writes to a temporary file beside `to` and renames it on commit, after
    // flushing it to the disk; without the commit the temporary file is removed.
    QSaveFile destination(to);
    if (!destination.open(QIODevice::WriteOnly))
        return failure(destination.errorString());
    // kChunk is 65536 bytes. The buffer is made once and reused, and it is left uninitialised
    // because only the first `read` bytes of it are ever written out.
    constexpr qint64 kChunk = 1 << 16;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    while (!source.atEnd()) {
        const qint64 read = source.read(buffer.data(), kChunk);
        if (read < 0) {
            destination.cancelWriting();
            return failure(source.errorString());
        }
        if (!write(destination, buffer.constData(), read)) {
            // The error text is read before cancelWriting is called. An empty text gets the
            // generic write-error message instead.
            const QString why = destination.errorString();
            destination.cancelWriting();
            return failure(why.isEmpty() ? QStringLiteral("ошибка записи") : why);
        }
    }
    if (!commit(destination)) {
        const QString why = destination.errorString();
        return failure(why.isEmpty() ? QStringLiteral("ошибка записи") : why);
    }
    return QString();
}

} // namespace quillet
