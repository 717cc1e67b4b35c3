#pragma once

#include <QString>
#include <QStringList>

// What the Excel file chooser lists.
namespace quillet {

// The drives: the file system's root and the roots of the mounted volumes, each once.
QStringList driveRoots();

// The folders inside a folder, by name.
QStringList subfolders(const QString& folder);

// The Excel files of a folder (mask "*.xls", letter case aside), by name.
QStringList excelFiles(const QString& folder);

// A folder followed by the path separator (a root keeps its own one).
QString withSeparator(const QString& folder);

} // namespace quillet
