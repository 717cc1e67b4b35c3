#pragma once

#include "export/sheettable.h"

#include <QByteArray>

namespace spreadsheet {

// Rows a BIFF8 worksheet holds; a longer table goes on to further worksheets, each
// starting with the title row (the footer ends the last one).
inline constexpr int kBiffRowsPerSheet = 65536;

// The "Workbook" stream of a BIFF8 (.xls) file holding the table: a globals substream
// (code page 1200, fonts, number formats, cell formats, shared strings as UTF-16) and one
// worksheet substream per 65 534 data rows. Texts are truncated at 32 767 characters.
QByteArray biffWorkbook(const Table& table, const QString& sheetName);

// Excel's serial day number (1900 date system; days since 30.12.1899), time as fraction.
double excelSerial(const QVariant& dateOrDateTime);

} // namespace spreadsheet
