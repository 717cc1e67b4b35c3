/*
 * Builds the lists for the Excel file chooser from QDir and QStorageInfo. The paths from
 * driveRoots and withSeparator use native separators.
 */
#include "data/folders.h"

#include <QDir>
#include <QStorageInfo>

namespace quillet {

QStringList driveRoots() {
    QStringList roots;
    for (const QFileInfo& root : QDir::drives())
        roots << QDir::toNativeSeparators(root.absoluteFilePath());
    // Mounted volumes add roots that QDir::drives may not list. Volumes that are not ready are
    // skipped, and a root already in the list is dropped by exact text.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = QDir::toNativeSeparators(volume.rootPath());
        if (!roots.contains(root))
            roots << root;
    }
    return roots;
}

QStringList subfolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList excelFiles(const QString& folder) {
    QDir dir(folder);
    dir.setNameFilters({QStringLiteral("*.xls")});
    return dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QString withSeparator(const QString& folder) {
    const QString native = QDir::toNativeSeparators(folder);
    // On Windows "C:\" keeps its one backslash, and "C:\Data" becomes "C:\Data\".
    return native.endsWith(QDir::separator()) ? native : native + QDir::separator();
}

} // namespace quillet
