/*
 * Turns a Table into a file on disk. writeFile picks the writer by extension. writeXls builds the
 * whole BIFF8 workbook in memory and wraps it as the "Workbook" stream of a compound file. It then
 * saves the result through QSaveFile. Every failure becomes an ExportError whose text comes from
 * writeFailure.
 */
#include "export/biffworkbook.h"
#include "export/compoundfile.h"
#include "export/sheettable.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace spreadsheet {

QString writeFailure(const QString& fileName, const QString& reason) {
    QString why = reason;
    // The checks run in order, so a path under absent folders names the missing parent folder
    // before anything else is tried.
    if (why.isEmpty()) {
        const QFileInfo file(fileName);
        if (!file.absoluteDir().exists())
            why = QStringLiteral("папка \"%1\" не найдена")
                      .arg(QDir::toNativeSeparators(file.absolutePath()));
        else if (file.isDir())
            why = QStringLiteral("так названа папка");
        else
            why = QStringLiteral("нет доступа к файлу, или он открыт в другой программе");
    }
    return QStringLiteral("Не удалось записать файл \"%1\": %2")
        .arg(QDir::toNativeSeparators(fileName), why);
}

void writeXls(const Table& table, const QString& fileName, const QString& sheetName) {
    const QByteArray file =
        compoundFile(QStringLiteral("Workbook"), biffWorkbook(table, sheetName));
    QSaveFile out(fileName);
    // Where no temporary file can be made beside the target, write the target in place.
    out.setDirectWriteFallback(true);
    // A failed open, a short write or a failed commit all report a reason read from the disk
    // rather than from QSaveFile.
    if (!out.open(QIODevice::WriteOnly) || out.write(file) != file.size() || !out.commit())
        throw ExportError(writeFailure(fileName));
}

void writeFile(const Table& table, const QString& fileName, const QString& sheetName) {
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        writeXlsx(table, fileName, sheetName);
    else
        writeXls(table, fileName, sheetName);
}

} // namespace spreadsheet
