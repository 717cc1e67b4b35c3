/*
 * Writes a Table as .xlsx through libxlsxwriter in one pass. The title row is row 0, record r is
 * row r + 1, and the footer follows the last record. Shared formats and three number formats per
 * column are created first, so put can pick a format by column index. The first write error stops
 * all further writing, and the workbook is closed either way.
 */
#include "export/sheettable.h"
#include "export/valuetypes.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

namespace spreadsheet {

namespace {

// The row limit of one .xlsx sheet. A larger table is refused, not spread over more sheets.
constexpr int kMaxRows = 1048576;

// decimals 2 with grouping gives "#,##0.00". decimals 0 without grouping gives "0". A negative
// decimals value acts as 0.
QByteArray numberFormat(int decimals, bool grouping) {
    QByteArray f = grouping ? "#,##0" : "0";
    if (decimals > 0)
        f += '.' + QByteArray(decimals, '0');
    return f;
}

lxw_datetime toDatetime(const QVariant& v) {
    lxw_datetime dt{};
    // A QDate becomes midnight of that day. Milliseconds fold into the fraction of the seconds, so
    // 10 s and 500 ms give 10.5.
    const QDateTime t =
        v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime(v.toDate(), QTime(0, 0));
    dt.year = t.date().year();
    dt.month = t.date().month();
    dt.day = t.date().day();
    dt.hour = t.time().hour();
    dt.min = t.time().minute();
    dt.sec = t.time().second() + t.time().msec() / 1000.0;
    return dt;
}

} // namespace

void writeXlsx(const Table& table, const QString& fileName, const QString& sheetName) {
    // A title row and a footer row are always counted, even without a footer, so 1 048 575 records
    // make 1 048 577 rows and are refused.
    if (table.rowCount() + 2 > kMaxRows)
        throw ExportError(
            writeFailure(fileName, QStringLiteral("слишком много строк для листа Excel")));
    const QByteArray path = QFile::encodeName(fileName);
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go straight to disk: large grids stay small
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        throw ExportError(writeFailure(fileName));
    const QByteArray name =
        (sheetName.isEmpty() ? QStringLiteral("Лист1") : sheetName).left(31).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(book, name.constData());

    lxw_format* title = workbook_add_format(book);
    format_set_bold(title);
    format_set_align(title, LXW_ALIGN_CENTER);
    format_set_text_wrap(title);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    format_set_align(date, LXW_ALIGN_CENTER);
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "dd.mm.yyyy hh:mm:ss");
    lxw_format* footerText = workbook_add_format(book);
    format_set_bold(footerText);

    const int columns = table.columnCount();
    QList<lxw_format*> number, integer, footerNumber;
    for (int c = 0; c < columns; ++c) {
        const ColumnFormat f = table.format(c);
        auto make = [&](int decimals, bool bold) {
            lxw_format* fmt = workbook_add_format(book);
            format_set_num_format(fmt, numberFormat(decimals, f.grouping).constData());
            if (f.rightAlign)
                format_set_align(fmt, LXW_ALIGN_RIGHT);
            if (bold)
                format_set_bold(fmt);
            return fmt;
        };
        number << make(f.decimals, false);
        // With decimals set, whole numbers share the number format and show the same decimals.
        // With none, they get their own copy.
        integer << (f.decimals > 0 ? number.last() : make(0, false));
        footerNumber << make(f.decimals, true);
        // Pixels become character widths at 7 per character, never below 1: 150 px gives about
        // 21.4.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), qMax(1.0, f.widthPixels / 7.0),
                             nullptr);
    }

    lxw_error error = LXW_NO_ERROR;
    auto put = [&](int row, int col, const QVariant& v, bool footer) {
        // After the first failed write every later call does nothing. A null leaves its cell
        // unwritten.
        if (error != LXW_NO_ERROR || isNullValue(v))
            return;
        const int id = v.typeId();
        const auto r = lxw_row_t(row);
        const auto c = lxw_col_t(col);
        if (id == QMetaType::Bool) {
            error = worksheet_write_boolean(sheet, r, c, v.toBool(), nullptr);
        } else if (isNumberType(id)) {
            const bool whole = id != QMetaType::Double && id != QMetaType::Float;
            // Footer numbers always take the bold format. Other integer types take the integer
            // format, and doubles and floats take the number format.
            lxw_format* f = footer  ? footerNumber.at(col)
                            : whole ? integer.at(col)
                                    : number.at(col);
            error = worksheet_write_number(sheet, r, c, v.toDouble(), f);
        } else if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
            lxw_datetime dt = toDatetime(v);
            // A date-time at exactly midnight is written with the date-only format.
            const bool withTime =
                id == QMetaType::QDateTime && v.toDateTime().time() != QTime(0, 0);
            error = worksheet_write_datetime(sheet, r, c, &dt, withTime ? dateTime : date);
        } else {
            const QString s = v.toString();
            // An empty string leaves no cell. Text is cut at 32 767 UTF-16 units.
            if (!s.isEmpty())
                error = worksheet_write_string(sheet, r, c, s.left(32767).toUtf8().constData(),
                                               footer ? footerText : nullptr);
        }
    };

    for (int c = 0; c < columns && error == LXW_NO_ERROR; ++c)
        error = worksheet_write_string(sheet, 0, lxw_col_t(c), table.title(c).toUtf8().constData(),
                                       title);
    const int rows = table.rowCount();
    for (int r = 0; r < rows && error == LXW_NO_ERROR; ++r)
        for (int c = 0; c < columns; ++c)
            put(r + 1, c, table.value(r, c), false);
    if (table.hasFooter())
        for (int c = 0; c < columns; ++c)
            put(rows + 1, c, table.footer(c), true);

    // The workbook is closed even after a write error. The close error counts only when no write
    // error came first.
    const lxw_error closed = workbook_close(book);
    if (error == LXW_NO_ERROR)
        error = closed;
    // A failure to create the file takes its reason from the disk. Other errors carry the
    // library's own text.
    if (error == LXW_ERROR_CREATING_XLSX_FILE || error == LXW_ERROR_CREATING_TMPFILE)
        throw ExportError(writeFailure(fileName));
    if (error != LXW_NO_ERROR)
        throw ExportError(writeFailure(fileName, QString::fromUtf8(lxw_strerror(error))));
}

} // namespace spreadsheet
