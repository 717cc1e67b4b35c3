/*
 * Reads one-line configuration files from a folder named by an environment variable, or else from
 * the executable's folder. configDir normalises that folder to native separators with one trailing
 * separator, and configPath appends a file name to it. readLine reads up to the requested line,
 * strips its line break and decodes the bytes with decodeLocal. A missing or unopenable file, or a
 * failed read, raises ConfigError naming the path.
 */
#include "config/configfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace config {

QString configDir() {
    QString dir = qEnvironmentVariable(kConfigDirVariable);
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    dir = QDir::toNativeSeparators(dir);
    // The separator is added only when missing, so a folder already ending in one is not doubled
    // by configPath.
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

QString configPath(const QString& fileName) {
    return configDir() + fileName;
}

QString decodeLocal(const QByteArray& bytes) {
    // QStringDecoder::System is the ANSI code page on Windows and the locale's codec elsewhere.
    QStringDecoder decoder(QStringDecoder::System);
    return decoder.decode(bytes);
}

QString readLine(const QString& fileName, int lineNumber) {
    const QString path = configPath(fileName);
    QFile file(path);
    if (!file.exists())
        throw ConfigError(QStringLiteral("Не найден файл настройки %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ConfigError(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file.errorString()));
    QByteArray line;
    for (int n = 1; n <= lineNumber; ++n) {
        // A file that ends before lineNumber gives empty text, and a lineNumber of 0 or less skips
        // the loop and also gives empty text.
        if (file.atEnd())
            return QString();
        line = file.readLine();
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            throw ConfigError(
                QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, file.errorString()));
    }
    // A line ends at its line break: CR LF, LF or a lone CR.
    if (line.endsWith('\n'))
        line.chop(1);
    // This is checked after the LF is chopped, so a CR LF ending loses both bytes.
    if (line.endsWith('\r'))
        line.chop(1);
    return decodeLocal(line);
}

} // namespace config
