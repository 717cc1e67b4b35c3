/*
 * Reads and writes the combo boxes' history files and finds where a new item belongs in a sorted
 * list. Reading decodes with config::decodeLocal and splits on LF. Writing encodes with the system
 * codec, ends each item with CR LF and goes through QSaveFile, so the two sides agree on the
 * file's form.
 */
#include "data/historyfile.h"

#include "config/configfiles.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>

namespace quillet {

QString historyPath(const QString& boxName) {
    return config::configPath(boxName + QStringLiteral(".txt"));
}

std::optional<QStringList> readHistory(const QString& path) {
    QFile file(path);
    if (!file.exists()) {
        // Opening for writing creates the empty file. Nothing is written, and the file closes when
        // `file` goes out of scope.
        if (!file.open(QIODevice::WriteOnly))
            throw config::ConfigError(QStringLiteral("Не удалось создать файл %1: %2")
                                          .arg(QDir::toNativeSeparators(path), file.errorString()));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly))
        throw config::ConfigError(QStringLiteral("Не удалось прочитать файл %1: %2")
                                      .arg(QDir::toNativeSeparators(path), file.errorString()));
    QStringList lines = config::decodeLocal(file.readAll()).split(QLatin1Char('\n'));
    // Only a trailing CR is cut, so a file with bare LF line ends reads the same way.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // The line break of the last line leaves an empty piece behind it.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void writeHistory(const QString& path, const QStringList& items) {
    QString text;
    for (const QString& item : items)
        text += item + QStringLiteral("\r\n");
    // The system codec is the one the header calls the ANSI code page. Characters it cannot hold
    // do not raise an error here.
    QStringEncoder encode(QStringEncoder::System);
    const QByteArray bytes = encode(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw config::ConfigError(QStringLiteral("Не удалось записать файл %1: %2")
                                      .arg(QDir::toNativeSeparators(path), file.errorString()));
}

int sortedPlace(const QStringList& sorted, const QString& text) {
    // upper_bound places the text after any item equal to it when case is ignored. Inserting "abc"
    // into ["Abc", "b"] gives 1.
    const auto it = std::upper_bound(
        sorted.cbegin(), sorted.cend(), text,
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return int(it - sorted.cbegin());
}

} // namespace quillet
