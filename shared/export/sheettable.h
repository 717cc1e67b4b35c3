#pragma once

#include <QString>
#include <QVariant>

#include <stdexcept>

// Writing one table to a spreadsheet file: .xls (binary BIFF8, our own writer) or .xlsx.
namespace spreadsheet {

// A file could not be written; the text says why (in Russian, shown to the user).
class ExportError : public std::runtime_error {
public:
    explicit ExportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// How the cells of one column are written.
struct ColumnFormat {
    int widthPixels = 80;
    int decimals = 2;     // for non-integer numbers
    bool grouping = true; // thousands separators in the number format
    bool rightAlign = false;
};

// The table a writer reads: a title row, the data rows and an optional footer row.
// Cell values: double / integer types are numbers, QDate / QDateTime dates, bool a
// boolean, QString text, a null or invalid QVariant an empty cell.
class Table {
public:
    virtual ~Table() = default;
    virtual int columnCount() const = 0;
    virtual QString title(int column) const = 0;
    virtual ColumnFormat format(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int column) const = 0;
    virtual bool hasFooter() const = 0;
    virtual QVariant footer(int column) const = 0;
};

// The message of a file that could not be written: its name and why, in Russian. Without a
// reason of its own, why is told from the disk (a missing folder, a folder of that name, no
// access).
QString writeFailure(const QString& fileName, const QString& reason = {});

// Writes the table by the file's extension: ".xlsx" (any case) as Office Open XML,
// anything else as a BIFF8 .xls workbook. An existing file is replaced.
// The sheet is named sheetName ("Лист1" when empty). Throws ExportError.
void writeFile(const Table& table, const QString& fileName, const QString& sheetName = {});

void writeXls(const Table& table, const QString& fileName, const QString& sheetName = {});
void writeXlsx(const Table& table, const QString& fileName, const QString& sheetName = {});

} // namespace spreadsheet
