#pragma once

#include <QString>
#include <QStringList>

namespace quillon {

// The export's protocol file: no folder and no extension, so it lives in the current folder.
inline QString protocolFileName() {
    return QStringLiteral("Протокол выгрузки ЭСЧФ");
}

// Writes the lines, replacing an earlier file in one step: Windows-1251, each line ended by
// CR LF, no byte-order mark. Throws std::runtime_error with the file's error on failure, the
// earlier file then left as it was.
void saveProtocol(const QStringList& lines, const QString& path = protocolFileName());

// Reads the lines back (a lone LF ends a line too). Throws std::runtime_error with the file's
// error when it cannot be read.
QStringList loadProtocol(const QString& path = protocolFileName());

} // namespace quillon
