/*
 * Qt Test cases that write tables with the spreadsheet writers and check the result by reading it
 * back through readback, so each check rests on what an independent reader sees. MemoryTable holds
 * a table in plain lists. sampleTable fills five columns with text, doubles, a date, a date-time,
 * booleans, integers and nulls, and adds a footer. Most cases run twice through the rows of
 * roundTrip_data, once per format, and ext maps each row's kind to its extension. Every file goes
 * into one temporary folder, which initTestCase checks together with the presence of python3.
 */
#include "export/biffworkbook.h"
#include "export/sheettable.h"
#include "export/tests/readback.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using spreadsheet::ColumnFormat;

namespace {

// A table held in memory.
class MemoryTable : public spreadsheet::Table {
public:
    QStringList titles;
    QList<ColumnFormat> formats;
    QList<QVariantList> data;
    QVariantList footerRow;

    int columnCount() const override { return int(titles.size()); }
    QString title(int c) const override { return titles.at(c); }
    ColumnFormat format(int c) const override {
        // Columns past the end of the formats list get the default ColumnFormat, so tests may give
        // fewer formats than titles.
        return c < formats.size() ? formats.at(c) : ColumnFormat{};
    }
    int rowCount() const override { return int(data.size()); }
    // QList::value gives an invalid QVariant past a row's end, so short rows such as {text,
    // amount} read as empty cells in the remaining columns.
    QVariant value(int r, int c) const override { return data.at(r).value(c); }
    // A footer exists only while footerRow has items, so clearing it removes the footer row.
    bool hasFooter() const override { return !footerRow.isEmpty(); }
    QVariant footer(int c) const override { return footerRow.value(c); }
};

MemoryTable sampleTable() {
    MemoryTable t;
    t.titles = {QStringLiteral("ЭСЧФ"), QStringLiteral("Сумма по ЭСЧФ Без НДС"),
                QStringLiteral("Дата док-та"), QStringLiteral("Отметка"), QStringLiteral("Номер")};
    // Column 1 has 2 decimals with grouping, giving the format "#,##0.00". Column 4 has 0 decimals
    // without grouping, giving "0". roundTrip checks both.
    t.formats = {ColumnFormat{150, 2, true, false}, ColumnFormat{70, 2, true, true},
                 ColumnFormat{60, 2, true, false}, ColumnFormat{20, 2, true, false},
                 ColumnFormat{50, 0, false, true}};
    t.data << QVariantList{QStringLiteral("192-2026-0000000123"), 1234567.89, QDate(2026, 1, 31),
                           true, qint64(42)};
    t.data << QVariantList{QStringLiteral("ООО «Ромашка» Café"), -0.5,
                           QDateTime(QDate(2026, 2, 1), QTime(13, 45, 10)), false, QVariant()};
    // A row of nulls except its last column; roundTrip expects its first four cells back as empty.
    t.data << QVariantList{QVariant(), QVariant(), QVariant(), QVariant(), qint64(7)};
    // The leading spaces of the footer text must survive the round trip.
    t.footerRow = {QStringLiteral("  ИТОГО"), 1234567.39, QVariant(), QVariant(), qint64(49)};
    return t;
}

QString ext(const QString& kind) {
    // Any kind other than "xls" maps to ".xlsx".
    return kind == QLatin1String("xls") ? ".xls" : ".xlsx";
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void emptyTable_data() { roundTrip_data(); }
    void emptyTable();
    void longTexts_data() { roundTrip_data(); }
    void longTexts();
    void largeXlsSpreadsOverSheetsAndDifat();
    void formatByExtension_data();
    void formatByExtension();
    void replacesExistingFile_data() { roundTrip_data(); }
    void replacesExistingFile();
    void unwritableFolderFails_data() { roundTrip_data(); }
    void unwritableFolderFails();
    void excelSerialDays();

private:
    QTemporaryDir dir_;
};

void TestExport::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY2(!readback::python().isEmpty(), "python3 is needed to read the files back");
}

void TestExport::roundTrip_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("xls") << QStringLiteral("xls");
    QTest::newRow("xlsx") << QStringLiteral("xlsx");
}

void TestExport::roundTrip() {
    QFETCH(QString, kind);
    const QString file = dir_.filePath("round" + ext(kind));
    const MemoryTable t = sampleTable();
    spreadsheet::writeFile(t, file);

    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    const readback::Sheet& s = sheets.first();
    // No sheet name was passed, so the writer's default name is expected.
    QCOMPARE(s.name, QStringLiteral("Лист1"));
    QCOMPARE(s.rowCount, 5); // title, three records, footer
    for (int c = 0; c < t.titles.size(); ++c) {
        QCOMPARE(s.cell(0, c).kind, QStringLiteral("text"));
        QCOMPARE(s.cell(0, c).value.toString(), t.titles.at(c));
    }
    QCOMPARE(s.cell(1, 0).value.toString(), QStringLiteral("192-2026-0000000123"));
    QCOMPARE(s.cell(1, 1).kind, QStringLiteral("number"));
    QCOMPARE(s.cell(1, 1).value.toDouble(), 1234567.89);
    QCOMPARE(s.cell(1, 1).format, QStringLiteral("#,##0.00"));
    QCOMPARE(s.cell(1, 2).kind, QStringLiteral("date"));
    // The reader reports dates as ISO text. The date-time in the next row adds its time after a
    // space.
    QCOMPARE(s.cell(1, 2).value.toString(), QStringLiteral("2026-01-31"));
    QCOMPARE(s.cell(1, 3).kind, QStringLiteral("bool"));
    QCOMPARE(s.cell(1, 3).value.toBool(), true);
    QCOMPARE(s.cell(1, 4).value.toDouble(), 42.0);
    QCOMPARE(s.cell(1, 4).format, QStringLiteral("0"));

    QCOMPARE(s.cell(2, 0).value.toString(), QStringLiteral("ООО «Ромашка» Café"));
    QCOMPARE(s.cell(2, 1).value.toDouble(), -0.5);
    QCOMPARE(s.cell(2, 2).value.toString(), QStringLiteral("2026-02-01 13:45:10"));
    QCOMPARE(s.cell(2, 3).value.toBool(), false);
    // The null in the second record leaves no cell at all.
    QCOMPARE(s.cell(2, 4).kind, QStringLiteral("empty"));

    for (int c = 0; c < 4; ++c)
        QCOMPARE(s.cell(3, c).kind, QStringLiteral("empty"));

    QCOMPARE(s.cell(4, 0).value.toString(), QStringLiteral("  ИТОГО"));
    QCOMPARE(s.cell(4, 1).kind, QStringLiteral("number"));
    QCOMPARE(s.cell(4, 1).value.toDouble(), 1234567.39);
    QCOMPARE(s.cell(4, 2).kind, QStringLiteral("empty"));
    QCOMPARE(s.cell(4, 4).value.toDouble(), 49.0);
}

void TestExport::emptyTable() {
    QFETCH(QString, kind);
    MemoryTable t = sampleTable();
    // With no records and no footer only the title row remains, so rowCount is 1 and the titles
    // still read back.
    t.data.clear();
    t.footerRow.clear();
    const QString file = dir_.filePath("empty" + ext(kind));
    spreadsheet::writeFile(t, file, QStringLiteral("Сверка"));
    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    QCOMPARE(sheets.first().name, QStringLiteral("Сверка"));
    QCOMPARE(sheets.first().rowCount, 1);
    QCOMPARE(sheets.first().cell(0, 2).value.toString(), QStringLiteral("Дата док-та"));
}

void TestExport::longTexts() {
    // Texts longer than one record (they run on in CONTINUE records in .xls) and longer than
    // a cell holds (cut at 32 767 characters).
    QFETCH(QString, kind);
    MemoryTable t;
    t.titles = {QStringLiteral("Текст")};
    const QString wide = QString(5000, QChar(0x0416));      // Ж
    const QString narrow = QString(9000, QLatin1Char('a')); // one byte a character
    const QString tooLong = QString(40000, QChar(0x0451));  // ё
    QString mixed;
    for (int i = 0; i < 3000; ++i)
        mixed += (i % 2) ? QChar(0x042F) : QLatin1Char('z');
    // Many short texts first, so that the long ones start part-way into a record.
    for (int i = 0; i < 700; ++i)
        t.data << QVariantList{QStringLiteral("Строка %1").arg(i)};
    t.data << QVariantList{wide} << QVariantList{narrow} << QVariantList{tooLong}
           << QVariantList{mixed};
    const QString file = dir_.filePath("long" + ext(kind));
    spreadsheet::writeFile(t, file);
    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    const readback::Sheet& s = sheets.first();
    QCOMPARE(s.cell(1, 0).value.toString(), QStringLiteral("Строка 0"));
    // Row 0 holds the titles, so record i is sheet row i + 1. The 700 short texts take rows 1 to
    // 700, and the four long ones follow at rows 701 to 704.
    QCOMPARE(s.cell(700, 0).value.toString(), QStringLiteral("Строка 699"));
    QCOMPARE(s.cell(701, 0).value.toString(), wide);
    QCOMPARE(s.cell(702, 0).value.toString(), narrow);
    // Only the first 32 767 of the 40 000 characters remain.
    QCOMPARE(s.cell(703, 0).value.toString(), tooLong.left(32767));
    QCOMPARE(s.cell(704, 0).value.toString(), mixed);
}

void TestExport::largeXlsSpreadsOverSheetsAndDifat() {
    // 70 000 records: more than one .xls sheet holds, and a file large enough to need more
    // than the 109 FAT sectors the compound file header lists itself.
    MemoryTable t;
    t.titles = {QStringLiteral("Документ"), QStringLiteral("Без НДС"), QStringLiteral("НДС"),
                QStringLiteral("Всего"),    QStringLiteral("Дата"),    QStringLiteral("Партнер")};
    const int rows = 70000;
    double total = 0;
    for (int i = 0; i < rows; ++i) {
        const double amount = (i % 1000) + 0.25;
        // total sums the same amounts the records carry, so the footer's second cell can be
        // compared with it at the end.
        total += amount;
        t.data << QVariantList{QStringLiteral("Документ №%1").arg(i),
                               amount,
                               amount / 5,
                               amount * 1.2,
                               QDate(2026, 1, 1).addDays(i % 365),
                               QStringLiteral("Партнер %1").arg(i % 5000)};
    }
    // A footer of two values; its other four columns are empty.
    t.footerRow = {QStringLiteral("  ИТОГО"), total};
    const QString file = dir_.filePath("large.xls");
    // Calls writeXls directly, so the .xls writer is used whatever the extension.
    spreadsheet::writeXls(t, file);

    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(512);
    // Reads a 32-bit little-endian field of the 512-byte header. The test needs it to be nonzero
    // as its sign that DIFAT sectors were written.
    QVERIFY2(qFromLittleEndian<quint32>(head.constData() + 72) > 0,
             "the file should need DIFAT sectors");
    f.close();

    QString error;
    // An edge of 2 makes the reader list only the first and last two rows of each sheet, which
    // keeps the output small for 70 000 records.
    const QList<readback::Sheet> sheets = readback::read(file, &error, 2);
    QVERIFY2(sheets.size() == 2, qPrintable(error));
    // Each sheet takes kBiffRowsPerSheet - 2 records. The first sheet holds the title plus that
    // many records. The second holds the title, the rest of the records and the footer.
    const int perSheet = spreadsheet::kBiffRowsPerSheet - 2;
    QCOMPARE(sheets.at(0).rowCount, 1 + perSheet);
    QCOMPARE(sheets.at(1).rowCount, 1 + (rows - perSheet) + 1);
    // The second sheet takes the first sheet's name with its number in brackets.
    QCOMPARE(sheets.at(1).name, QStringLiteral("Лист1 (2)"));
    QCOMPARE(sheets.at(0).cell(1, 0).value.toString(), QStringLiteral("Документ №0"));
    QCOMPARE(sheets.at(0).cell(perSheet, 0).value.toString(),
             QStringLiteral("Документ №%1").arg(perSheet - 1));
    // The continuation sheet repeats the title row.
    QCOMPARE(sheets.at(1).cell(0, 5).value.toString(), QStringLiteral("Партнер"));
    QCOMPARE(sheets.at(1).cell(1, 0).value.toString(),
             QStringLiteral("Документ №%1").arg(perSheet));
    // The footer is the final row at rowCount - 1, so the last record sits one row above it.
    const int last = sheets.at(1).rowCount - 2;
    QCOMPARE(sheets.at(1).cell(last, 0).value.toString(),
             QStringLiteral("Документ №%1").arg(rows - 1));
    QCOMPARE(sheets.at(1).cell(last, 4).value.toString(),
             QDate(2026, 1, 1).addDays((rows - 1) % 365).toString(Qt::ISODate));
    QCOMPARE(sheets.at(1).cell(last + 1, 0).value.toString(), QStringLiteral("  ИТОГО"));
    QCOMPARE(sheets.at(1).cell(last + 1, 1).value.toDouble(), total);
}

void TestExport::formatByExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    // These are the expected first 8 bytes of every .xls. The .xlsx rows expect "PK" instead, the
    // start of a zip archive.
    const QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QTest::newRow(".xls") << "a.xls" << ole;
    QTest::newRow(".XLS") << "b.XLS" << ole;
    // Only ".xlsx" in any case selects the other writer, so a name without an extension gets an
    // .xls file.
    QTest::newRow("no extension") << "report" << ole;
    QTest::newRow(".xlsx") << "c.xlsx" << QByteArray("PK");
    QTest::newRow(".XLSX") << "d.XLSX" << QByteArray("PK");
}

void TestExport::formatByExtension() {
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    const QString file = dir_.filePath(name);
    spreadsheet::writeFile(sampleTable(), file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.read(magic.size()), magic);
}

void TestExport::replacesExistingFile() {
    QFETCH(QString, kind);
    const QString file = dir_.filePath("replace" + ext(kind));
    MemoryTable big = sampleTable();
    // The first file is far larger than the second, so reading back only 3 rows shows that the old
    // contents were replaced as a whole.
    for (int i = 0; i < 2000; ++i)
        big.data << QVariantList{QStringLiteral("x%1").arg(i), double(i)};
    spreadsheet::writeFile(big, file);
    MemoryTable small = sampleTable();
    // One record, plus the title and the footer, gives the 3 rows expected below.
    small.data.resize(1);
    spreadsheet::writeFile(small, file);
    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    QCOMPARE(sheets.first().rowCount, 3);
}

void TestExport::unwritableFolderFails() {
    QFETCH(QString, kind);
    // Three nested folders that don't exist under the temporary folder.
    const QString file = dir_.filePath("no/such/folder/out" + ext(kind));
    QString message;
    try {
        spreadsheet::writeFile(sampleTable(), file);
    } catch (const spreadsheet::ExportError& e) {
        message = e.message();
    }
    // Says in Russian which file and that its folder is missing.
    const QString folder = QDir::toNativeSeparators(dir_.filePath("no/such/folder"));
    // writeFailure takes the file's absolute path, so the message names its direct parent folder,
    // in native separators.
    QCOMPARE(message, "Не удалось записать файл \"" + QDir::toNativeSeparators(file) +
                          "\": папка \"" + folder + "\" не найдена");
    // A failed write leaves nothing at the target path.
    QVERIFY(!QFileInfo::exists(file));
}

void TestExport::excelSerialDays() {
    // 1 March 1900 is serial 61 and 2026-01-31 is serial 46053. A time of 18:00 adds 18/24 = 0.75.
    QCOMPARE(spreadsheet::excelSerial(QDate(1900, 3, 1)), 61.0);
    QCOMPARE(spreadsheet::excelSerial(QDate(2026, 1, 31)), 46053.0);
    QCOMPARE(spreadsheet::excelSerial(QDateTime(QDate(2026, 1, 31), QTime(18, 0))), 46053.75);
}

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
