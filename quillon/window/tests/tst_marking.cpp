// The grid's services of the reconciliation window, driven as a user would on a small case:
// the pair "пометить все" / "отменить все" and the export of the grid to Excel, read back
// with independent readers.
#include "window/tests/windowcase.h"

#include "widgets/application.h"
#include "widgets/radiogroup.h"

#include "export/tests/readback.h"
#include "grid/datagrid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFrame>
#include <QPushButton>
#include <QTest>

using namespace quillon;
using Kind = widgets::MessageBoxes::Kind;

namespace {

// The rows of the case: two invoices that agree with their documents, one that differs, a
// document without an invoice and an invoice without a document.
struct MarkingCase {
    MarkingCase() {
        sampledb::CaseRows& r = folder.rows();
        agrees = matched(101, 12, "42", 100, 20, 20);
        agrees2 = matched(102, 13, "43", 200, 40, 40);
        differs = matched(103, 14, "44", 100, 20, 15);
        lone = r.goods(104, "77", CaseFolder::day(4), 50, 10);
        alone = r.invoice(105, 15, "99", CaseFolder::day(5), 70, 14);
        r.roster(105, 15, 1, 20, 14);
    }
    QString matched(int partner, qint64 number, const QString& doc, double cost, double vat,
                    double bookedVat) {
        sampledb::CaseRows& r = folder.rows();
        r.goods(partner, doc, CaseFolder::day(3), cost, bookedVat);
        const QString nsf = r.invoice(partner, number, doc, CaseFolder::day(3), cost, vat);
        r.roster(partner, number, 1, 20, vat);
        return nsf;
    }

    CaseFolder folder;
    QString agrees, agrees2, differs, alone;
    int lone = 0;
};

// The tick of each row of the case in #tbSver3, by name.
QMap<QString, int> ticks(WindowCase& w, const MarkingCase& c) {
    QMap<QString, int> t;
    const QMap<QString, QString> invoices{
        {"agrees", c.agrees}, {"agrees2", c.agrees2}, {"differs", c.differs}, {"alone", c.alone}};
    for (auto i = invoices.cbegin(); i != invoices.cend(); ++i)
        t[i.key()] = w.scalar("SELECT Ch FROM #tbSver3 WHERE NSF = :n", {{"n", i.value()}}).toInt();
    t["lone"] =
        w.scalar("SELECT Ch FROM #tbSver3 WHERE IdDoc = :d AND NSF IS NULL", {{"d", c.lone}})
            .toInt();
    return t;
}

// The ticks the grid shows, by invoice number (the document without one under "").
QMap<QString, bool> shownTicks(const grid::GridModel& m) {
    QMap<QString, bool> t;
    const int nsf = m.fieldIndex("NSF");
    const int ch = m.fieldIndex("ch");
    for (int shown = 0; shown < m.shownRowCount(); ++shown)
        t[m.value(m.sourceRow(shown), nsf).toString()] = m.value(m.sourceRow(shown), ch).toBool();
    return t;
}

const QStringList kRows = {"agrees", "agrees2", "differs", "alone", "lone"};

} // namespace

class TestMarking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void markAllOfTheClass_data();
    void markAllOfTheClass();
    void unsavedTicksAreDiscarded();
    void boxesWorkAsAPair();
    void nothingBeforeTheFirstFormation();
    void failingStatementIsReported();
    void excelExport_data();
    void excelExport();
    void excelDialog();
    void excelCancelled();
    void excelFileThatCannotBeWritten();
};

void TestMarking::initTestCase() {
    widgets::setUpApplication(QStringLiteral("Сверка ЭСЧФ"));
}

void TestMarking::markAllOfTheClass_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<bool>("markAll");    // else "отменить все"
    QTest::addColumn<QStringList>("set"); // rows that take the box's tick; the others keep theirs
    const QStringList matches{"agrees", "agrees2"};
    // The document without an invoice differs but is never touched.
    const QStringList differences{"differs", "alone"};
    QTest::newRow("совпадения, пометить все") << 1 << true << matches;
    QTest::newRow("совпадения, отменить все") << 1 << false << matches;
    QTest::newRow("расхождения, пометить все") << 2 << true << differences;
    QTest::newRow("расхождения, отменить все") << 2 << false << differences;
}

void TestMarking::markAllOfTheClass() {
    QFETCH(int, filter);
    QFETCH(bool, markAll);
    QFETCH(QStringList, set);
    MarkingCase c;
    QVERIFY2(c.folder.isValid(), qPrintable(c.folder.error()));
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    w.chooseFilter(filter);
    // Every row starts with the opposite of the box's tick.
    const int tick = markAll ? 1 : 0;
    w.exec("UPDATE #tbSver3 SET Ch = :c", {{"c", 1 - tick}});
    QCheckBox* own = markAll ? w.window->CheckAllCB : w.window->UnCheckAllCB;
    QCheckBox* other = markAll ? w.window->UnCheckAllCB : w.window->CheckAllCB;
    QTest::mouseClick(own, Qt::LeftButton);

    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.boxes.texts().join('\n')));
    QVERIFY(own->isChecked());
    QVERIFY(!other->isChecked());
    const QMap<QString, int> after = ticks(w, c);
    for (const QString& row : kRows)
        QVERIFY2(after[row] == (set.contains(row) ? tick : 1 - tick), qPrintable(row));
    // The grid shows the rows of the filter as #tbSver3 holds them now.
    const QMap<QString, bool> shown = shownTicks(*w.window->SverkaDBGridEh->model());
    QCOMPARE(shown.size(), filter == 1 ? 2 : 3);
    for (const QString& row : set)
        QCOMPARE(shown.value(row == "agrees"    ? c.agrees
                             : row == "agrees2" ? c.agrees2
                             : row == "differs" ? c.differs
                                                : c.alone),
                 bool(tick));
}

void TestMarking::unsavedTicksAreDiscarded() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    w.chooseFilter(2);
    grid::GridModel* m = w.window->SverkaDBGridEh->model();
    // The user ticks the document without an invoice and the differing invoice, unsaved.
    const int ch = m->fieldIndex("ch");
    QCOMPARE(m->shownRowCount(), 3);
    for (int shown = 0; shown < m->shownRowCount(); ++shown)
        QVERIFY(m->setData(m->index(shown, ch), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(shownTicks(*m), (QMap<QString, bool>{{"", true}, {c.differs, true}, {c.alone, true}}));
    QCOMPARE(ticks(w, c)["lone"], 0);

    // "отменить все" reloads the result: the hand tick of the document is gone as well.
    QTest::mouseClick(w.window->UnCheckAllCB, Qt::LeftButton);
    QCOMPARE(shownTicks(*m),
             (QMap<QString, bool>{{"", false}, {c.differs, false}, {c.alone, false}}));
}

void TestMarking::boxesWorkAsAPair() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    w.chooseFilter(2);
    QCheckBox* markAll = w.window->CheckAllCB;
    QCheckBox* unmarkAll = w.window->UnCheckAllCB;
    const auto classTicks = [&] {
        const QMap<QString, int> t = ticks(w, c);
        return QList<int>{t["differs"], t["alone"], t["lone"]};
    };
    QCOMPARE(classTicks(), (QList<int>{0, 0, 0}));

    QTest::mouseClick(markAll, Qt::LeftButton);
    QCOMPARE(classTicks(), (QList<int>{1, 1, 0}));
    // Checking the other box unchecks the first and unmarks the same rows.
    QTest::mouseClick(unmarkAll, Qt::LeftButton);
    QVERIFY(unmarkAll->isChecked());
    QVERIFY(!markAll->isChecked());
    QCOMPARE(classTicks(), (QList<int>{0, 0, 0}));
    // And back.
    QTest::mouseClick(markAll, Qt::LeftButton);
    QVERIFY(markAll->isChecked());
    QVERIFY(!unmarkAll->isChecked());
    QCOMPARE(classTicks(), (QList<int>{1, 1, 0}));

    // Unchecking a box while the other is unchecked changes nothing.
    w.exec("UPDATE #tbSver3 SET Ch = 0");
    QTest::mouseClick(markAll, Qt::LeftButton);
    QVERIFY(!markAll->isChecked());
    QVERIFY(!unmarkAll->isChecked());
    QCOMPARE(classTicks(), (QList<int>{0, 0, 0}));
    // A change of the filter unchecks the boxes and marks nothing.
    QTest::mouseClick(markAll, Qt::LeftButton);
    w.exec("UPDATE #tbSver3 SET Ch = 0");
    w.chooseFilter(1);
    QVERIFY(!markAll->isChecked());
    QCOMPARE(ticks(w, c),
             (QMap<QString, int>{
                 {"agrees", 0}, {"agrees2", 0}, {"differs", 0}, {"alone", 0}, {"lone", 0}}));
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.boxes.texts().join('\n')));
}

void TestMarking::nothingBeforeTheFirstFormation() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    w.chooseFilter(1);
    QVERIFY(w.window->CheckAllCB->isVisible());
    // The box can be ticked, but no statement runs (there is no working table to run it on,
    // which would be reported) and the other box keeps its state.
    QTest::mouseClick(w.window->CheckAllCB, Qt::LeftButton);
    QVERIFY(w.window->CheckAllCB->isChecked());
    QTest::mouseClick(w.window->UnCheckAllCB, Qt::LeftButton);
    QVERIFY(w.window->UnCheckAllCB->isChecked());
    QVERIFY(w.window->CheckAllCB->isChecked());
    QVERIFY2(w.boxes.boxes.isEmpty(), qPrintable(w.boxes.texts().join('\n')));
    QCOMPARE(w.window->SverkaDBGridEh->model()->sourceRowCount(), 0);
    QVERIFY(!w.window->CrT);
    // The formation unchecks both.
    QVERIFY(w.form());
    QVERIFY(!w.window->CheckAllCB->isChecked());
    QVERIFY(!w.window->UnCheckAllCB->isChecked());
    QCOMPARE(ticks(w, c),
             (QMap<QString, int>{
                 {"agrees", 1}, {"agrees2", 1}, {"differs", 0}, {"alone", 0}, {"lone", 0}}));
}

void TestMarking::failingStatementIsReported() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    w.chooseFilter(1);
    const int shown = w.window->SverkaDBGridEh->model()->shownRowCount();
    // The working tables are gone, as with a lost connection.
    w.exec("DROP TABLE #tbSver3");
    QTest::mouseClick(w.window->CheckAllCB, Qt::LeftButton);
    QCOMPARE(w.boxes.boxes.size(), 1);
    QCOMPARE(w.boxes.boxes[0].kind, Kind::Error);
    QCOMPARE(w.boxes.boxes[0].caption, QCoreApplication::applicationName());
    QVERIFY2(w.boxes.boxes[0].text.contains("tbSver3"), qPrintable(w.boxes.boxes[0].text));
    // The window stays as it was at that point.
    QCOMPARE(w.window->SverkaDBGridEh->model()->shownRowCount(), shown);
    QVERIFY(w.window->BottomPanel->isEnabled());
}

void TestMarking::excelExport_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("invoices"); // the rows, in the grid's order
    QTest::addColumn<QList<double>>("footer"); // sums of SumBezNDSsf, SumNDSsf, SumBezNDS, SumNDS
    QTest::newRow("все документы, xls")
        << 0 << "all.xls" << QStringList{"agrees", "agrees2", "differs", "alone", ""}
        << QList<double>{470, 94, 450, 85};
    QTest::newRow("совпадения, xlsx") << 1 << "matches.xlsx" << QStringList{"agrees", "agrees2"}
                                      << QList<double>{300, 60, 300, 60};
    QTest::newRow("расхождения, xls")
        << 2 << "differences.xls" << QStringList{"differs", "alone", ""}
        << QList<double>{170, 34, 150, 25};
}

void TestMarking::excelExport() {
    QFETCH(int, filter);
    QFETCH(QString, name);
    QFETCH(QStringList, invoices);
    QFETCH(QList<double>, footer);
    MarkingCase c;
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    if (filter != 0)
        w.chooseFilter(filter);
    QTemporaryDir out;
    // An existing file is replaced without a question.
    const QString file = out.filePath(name);
    {
        QFile old(file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
    }
    w.window->setExcelFileQuestion([&](QFileDialog&) { return file; });
    QTest::mouseClick(w.window->ExcelExportBtn, Qt::LeftButton);
    QCOMPARE(w.boxes.boxes.size(), 1);
    QCOMPARE(w.boxes.boxes[0].kind, Kind::Information);
    QCOMPARE(w.boxes.boxes[0].caption, QString());
    QCOMPARE(w.boxes.boxes[0].text, QString("Выгрузка в Excel завершена !!!"));

    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    const readback::Sheet& s = sheets.first();
    // The title row, one row per record under the filter, the footer row.
    QCOMPARE(s.rowCount, 1 + invoices.size() + 1);
    QStringList titles;
    for (int col = 0; col < s.columnCount; ++col)
        titles << s.cell(0, col).value.toString();
    // The tick column only where it is shown.
    QCOMPARE(titles.first(), filter == 0 ? QString("ЭСЧФ") : QString());
    const int nsf = titles.indexOf("ЭСЧФ");
    QCOMPARE(titles.mid(nsf, 3), (QStringList{"ЭСЧФ", "Партнер", "Дата совершения"}));
    QVERIFY(!titles.contains("UNN"));
    const QMap<QString, QString> numbers{
        {"agrees", c.agrees}, {"agrees2", c.agrees2}, {"differs", c.differs}, {"alone", c.alone}};
    QStringList written, expected;
    for (int r = 1; r <= invoices.size(); ++r)
        written << s.cell(r, nsf).value.toString();
    for (const QString& row : invoices)
        expected << numbers.value(row);
    written.sort();
    expected.sort();
    QCOMPARE(written, expected);
    const int last = int(invoices.size()) + 1;
    QCOMPARE(s.cell(last, nsf).value.toString(), QString("  ИТОГО"));
    const QStringList sums{"Сумма по ЭСЧФ Без НДС", "Сумма по ЭСЧФ НДС",
                           "Сумма по бух.учету Без НДС", "Сумма по бух.учету НДС"};
    for (int i = 0; i < sums.size(); ++i) {
        const int col = titles.indexOf(sums[i]);
        QVERIFY2(col >= 0, qPrintable(sums[i]));
        QCOMPARE(s.cell(last, col).kind, QString("number"));
        QCOMPARE(s.cell(last, col).value.toDouble(), footer[i]);
    }
}

void TestMarking::excelDialog() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    QFileDialog* d = w.window->ExcelSaveDialog;
    QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(d->defaultSuffix(), QString("xls"));
    QCOMPARE(d->nameFilters(), (QStringList{"xls (*.xls)", "xlsx (*.xlsx)"}));
    QVERIFY(d->testOption(QFileDialog::DontConfirmOverwrite));
    // A name typed without an extension takes the one of the file type chosen.
    emit d->filterSelected("xlsx (*.xlsx)");
    QCOMPARE(d->defaultSuffix(), QString("xlsx"));
    emit d->filterSelected("xls (*.xls)");
    QCOMPARE(d->defaultSuffix(), QString("xls"));
    // The button shows the window's own dialog.
    QFileDialog* asked = nullptr;
    w.window->setExcelFileQuestion([&](QFileDialog& dialog) {
        asked = &dialog;
        return QString();
    });
    QTest::mouseClick(w.window->ExcelExportBtn, Qt::LeftButton);
    QCOMPARE(asked, d);
}

void TestMarking::excelCancelled() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    QTemporaryDir out;
    w.window->setExcelFileQuestion([](QFileDialog&) { return QString(); });
    QTest::mouseClick(w.window->ExcelExportBtn, Qt::LeftButton);
    QVERIFY(w.boxes.boxes.isEmpty());
    QVERIFY(QDir(out.path()).isEmpty());
}

void TestMarking::excelFileThatCannotBeWritten() {
    MarkingCase c;
    WindowCase w(c.folder.path());
    QVERIFY(w.form());
    QTemporaryDir out;
    const QString missing = out.filePath("нет такой папки");
    QString file = missing + "/сверка.xls";
    w.window->setExcelFileQuestion([&](QFileDialog&) { return file; });
    QTest::mouseClick(w.window->ExcelExportBtn, Qt::LeftButton);
    QCOMPARE(w.boxes.boxes.size(), 1);
    QCOMPARE(w.boxes.boxes[0].kind, Kind::Error);
    QCOMPARE(w.boxes.boxes[0].text, "Не удалось записать файл \"" + QDir::toNativeSeparators(file) +
                                        "\": папка \"" + QDir::toNativeSeparators(missing) +
                                        "\" не найдена");
    QVERIFY(!QFile::exists(file));
    // The window stays usable: the next export goes through.
    QVERIFY(w.window->BottomPanel->isEnabled());
    QVERIFY(w.window->ExcelExportBtn->isEnabled());
    QCOMPARE(w.window->SverkaDBGridEh->model()->shownRowCount(), 5);
    file = out.filePath("сверка.xls");
    QTest::mouseClick(w.window->ExcelExportBtn, Qt::LeftButton);
    QCOMPARE(w.boxes.texts(Kind::Information), QStringList{"Выгрузка в Excel завершена !!!"});
    QVERIFY(QFile::exists(file));
}

QTEST_MAIN(TestMarking)
#include "tst_marking.moc"
