#include "export/biffworkbook.h"
#include "export/compoundfile.h"
#include "export/sheettable.h"

#include <QSaveFile>

namespace spreadsheet {

void writeXls(const Table& table, const QString& fileName, const QString& sheetName) {
    const QByteArray file =
        compoundFile(QStringLiteral("Workbook"), biffWorkbook(table, sheetName));
    QSaveFile out(fileName);
    // Where no temporary file can be made beside the target, write the target in place.
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
        throw ExportError(
            QStringLiteral("Не удалось записать файл \"%1\": %2").arg(fileName, out.errorString()));
}

void writeFile(const Table& table, const QString& fileName, const QString& sheetName) {
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        writeXlsx(table, fileName, sheetName);
    else
        writeXls(table, fileName, sheetName);
}

} // namespace spreadsheet
