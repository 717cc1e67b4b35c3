#pragma once

#include <QByteArray>
#include <QString>

namespace spreadsheet {

// Wraps one stream in an OLE2 compound file (version 3, 512-byte sectors), the container
// of a legacy .xls workbook. The stream is padded to 4096 bytes so that it always lives in
// regular sectors (no mini stream); FAT sectors beyond the header's 109 are listed in DIFAT
// sectors, so streams of any size up to the format's limit are written.
QByteArray compoundFile(const QString& streamName, const QByteArray& stream);

} // namespace spreadsheet
