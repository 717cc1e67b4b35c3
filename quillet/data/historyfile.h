#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The search history of a combo box: a text file in the configuration folder named after the
// box, one item a line, in the system's ANSI code page, lines ending with CR LF.
namespace quillet {

// Where the history of a box of that component name lives.
QString historyPath(const QString& boxName);

// The file's lines; a missing file is made, empty, and gives nothing. Throws
// config::ConfigError when the file cannot be read or made.
std::optional<QStringList> readHistory(const QString& path);

// Writes the items, replacing the file whole or not at all. Throws config::ConfigError.
void writeHistory(const QString& path, const QStringList& items);

// Where a text goes in a list sorted as a sorted combo box keeps it (letter case aside).
int sortedPlace(const QStringList& sorted, const QString& text);

} // namespace quillet
