#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

// Reads a spreadsheet file back with an independent reader (python3 with xlrd for .xls,
// openpyxl for .xlsx) so tests check what another program sees in our files.
namespace readback {

struct Cell {
    QString kind; // empty, text, number, date, bool
    QVariant value;
    QString format;
};

struct Sheet {
    QString name;
    int rowCount = 0;
    int columnCount = 0;
    QMap<int, QList<Cell>> rows; // by row index (all rows, or the edges when asked)
    Cell cell(int row, int column) const;
};

// Empty list and *error set when the reader fails. `edge` > 0 lists only the first and
// last `edge` rows of each sheet.
QList<Sheet> read(const QString& fileName, QString* error, int edge = 0);

// The Python interpreter that has the readers (Debian's, not a user's own one first).
QString python();

} // namespace readback
