/*
 * Saves and loads the export protocol as Windows-1251 lines, turning every failure into a
 * std::runtime_error built by one formatting helper.
 */
#include "portal/protocolfile.h"

#include "text/cp1251.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

namespace quillon {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, const QString& why) {
    // The message is the action, the quoted path and the file's reason, converted to std::string
    // for the exception.
    throw std::runtime_error(QStringLiteral("%1 «%2»: %3").arg(what, path, why).toStdString());
}

} // namespace

void saveProtocol(const QStringList& lines, const QString& path) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += text::toCp1251(line) + "\r\n";
    // QSaveFile writes a temporary file and replaces the target only on commit, so a failure
    // leaves the earlier file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Не удалось создать файл"), path, file.errorString());
    // A short write counts as a failure before commit is tried.
    if (file.write(bytes) != bytes.size() || !file.commit())
        fail(QStringLiteral("Не удалось записать файл"), path, file.errorString());
}

QStringList loadProtocol(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Не удалось открыть файл"), path, file.errorString());
    const QByteArray bytes = file.readAll();
    // readAll reports no error itself, so the device's error state is checked.
    if (file.error() != QFileDevice::NoError)
        fail(QStringLiteral("Не удалось прочитать файл"), path, file.errorString());
    QStringList lines = text::fromCp1251(bytes).split(QLatin1Char('\n'));
    // The break after the last line starts no line of its own.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

} // namespace quillon
