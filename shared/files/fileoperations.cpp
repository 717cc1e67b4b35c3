#include "files/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace files {

namespace {

constexpr qint64 kChunk = 64 * 1024;

std::filesystem::path nativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// A name beside `target` that no invoice file has: hidden, and not ending as invoice files do,
// so that the program that sends the outgoing folder's files never takes it for one.
QString temporaryName(const QString& target) {
    const QFileInfo info(target);
    return info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.tmp")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
}

#ifndef Q_OS_WIN
// The folder's entry of a renamed file reaches the disk with the folder.
void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}
#endif

} // namespace

bool DiskFiles::exists(const QString& path) const {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool DiskFiles::remove(const QString& path) {
    return QFile::remove(path);
}

bool DiskFiles::copy(const QString& source, const QString& target, QString& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = in.errorString();
        return false;
    }
    QFile out;
    // A name taken meanwhile by someone else is never opened: NewOnly refuses it.
    for (int attempt = 0; attempt < 8 && !out.isOpen(); ++attempt) {
        out.setFileName(temporaryName(target));
        if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (!QFileInfo::exists(out.fileName())) {
            error = out.errorString();
            return false;
        }
    }
    if (!out.isOpen()) {
        error = out.errorString();
        return false;
    }
    const auto fail = [&](const QString& why) {
        error = why;
        out.close();
        QFile::remove(out.fileName());
        return false;
    };
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buffer.data(), kChunk);
        if (n < 0)
            return fail(in.errorString());
        if (n == 0)
            break;
        if (!write(out, buffer.constData(), n))
            return fail(out.error() != QFileDevice::NoError
                            ? out.errorString()
                            : QStringLiteral("Не удалось записать файл %1").arg(out.fileName()));
    }
    if (!out.flush())
        return fail(out.errorString());
    if (syncToDisk_ && !syncFile(out))
        return fail(QStringLiteral("Не удалось записать файл %1 на диск").arg(out.fileName()));
    out.close();
    if (out.error() != QFileDevice::NoError)
        return fail(out.errorString());
    QString why;
    if (!rename(out.fileName(), target, why))
        return fail(why);
#ifndef Q_OS_WIN
    if (syncToDisk_)
        syncFolder(target);
#endif
    return true;
}

bool DiskFiles::write(QFileDevice& file, const char* data, qint64 size) {
    return file.write(data, size) == size;
}

bool DiskFiles::syncFile(QFileDevice& file) {
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool DiskFiles::rename(const QString& from, const QString& to, QString& error) {
    // Replaces an existing target in one step, on every platform (QFile::rename would refuse).
    std::error_code ec;
    std::filesystem::rename(nativePath(from), nativePath(to), ec);
    if (ec) {
        error = QString::fromStdString(ec.message());
        return false;
    }
    return true;
}

} // namespace files
