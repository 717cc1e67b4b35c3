/*
 * Exercises DataGrid through Qt Test: a Fixture builds a 40-row grid with tick columns, a hidden
 * column, a text footer and three grouped amount columns, and each test slot builds its own
 * Fixture. The tests drive that grid by mouse, keys or direct calls. They check header groups,
 * frozen columns, sort-marker reporting, the find dialog and search panel, footer totals, ticking
 * and row colour, cursor and selection keeping, and layout surviving a reload. Export is checked
 * by writing into a temporary directory made once in initTestCase and reading the file back
 * through readback. Tests that measure geometry or click show the window and wait for it to be
 * exposed first.
 */
#include "export/tests/readback.h"
#include "grid/datagrid.h"
#include "grid/footerbar.h"
#include "grid/groupheader.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using grid::DataGrid;
using grid::FieldType;
using grid::FooterKind;
using grid::GridColumn;
using grid::SortMarking;

namespace {

// A small reconciliation-like grid: tick, number, partner, date, three amounts, a marker.
struct Fixture {
    // The grid under test; the constructor gives it its columns, fields and rows, so every test
    // starts from the same 40 records.
    DataGrid grid;
    Fixture() {
        // The tick column: editable, but not sortable, which the "not sortable: nothing" case
        // relies on. Its blank title is exported as an empty cell.
        GridColumn ch = GridColumn::sorted("Ch", "  ", 20);
        ch.checkBox = true;
        ch.readOnly = false;
        ch.sortable = false;
        // Its Text footer "  ИТОГО" is what the footer and export tests expect verbatim, leading
        // spaces included.
        GridColumn nsf = GridColumn::sorted("NSF", "ЭСЧФ", 100);
        nsf.footer = FooterKind::Text;
        nsf.footerText = "  ИТОГО";
        // Hidden, yet it holds the same value in every row; the find test uses it to prove that
        // hidden columns are not searched.
        GridColumn unn = GridColumn::sorted("UNN", "УНП", 50);
        unn.visible = false;
        // A second editable tick column, placed last; tickByClickAndRowColour colours rows by it.
        GridColumn marker = GridColumn::sorted("chColor", "Маркер", 20);
        marker.checkBox = true;
        marker.readOnly = false;
        marker.verticalTitle = true;
        marker.titleColor = Qt::yellow;
        QList<GridColumn> columns{ch, nsf, GridColumn::sorted("NamePredpr", "Партнер", 120), unn,
                                  GridColumn::sorted("DateDoc", "Дата док-та", 70)};
        // Titles split at "|": the first two share the group "Сумма по ЭСЧФ" and the third is a
        // group of its own. Export writes group and column title joined by one space without the
        // outer spaces.
        for (auto [field, title] : {std::pair{"SumBezNDSsf", "Сумма по ЭСЧФ| Без НДС "},
                                    std::pair{"SumNDSsf", "Сумма по ЭСЧФ|  НДС "},
                                    std::pair{"SumBezNDS", "Сумма по бух.учету| Без НДС "}}) {
            // Each amount column is 80 wide and sums its shown rows in the footer.
            GridColumn c = GridColumn::sorted(field, title, 80);
            c.footer = FooterKind::Sum;
            columns << c;
        }
        columns << marker;
        // Columns name fields; the model's fields follow in the same order plus "Id", which no
        // column names and which therefore stays hidden.
        grid.setColumns(columns);
        grid.model()->setFields({"Ch", "NSF", "NamePredpr", "UNN", "DateDoc", "SumBezNDSsf",
                                 "SumNDSsf", "SumBezNDS", "chColor", "Id"},
                                {FieldType::Boolean, FieldType::Text, FieldType::Text,
                                 FieldType::Text, FieldType::Date, FieldType::Number,
                                 FieldType::Number, FieldType::Number, FieldType::Boolean,
                                 FieldType::Integer});
        // Row i: Ch ticked when i is even, NSF "100-2026-" with i padded to ten digits, partner by
        // i % 3, date 1 Jan 2026 plus i days, amounts 1000 + i and 200 + i / 10. The third amount
        // is null when i % 5 == 0, the marker is false and Id is i.
        QList<QVariantList> rows;
        const QStringList partners{"ООО \"Ромашка\"", "ЧУП \"Белтехснаб\"", "ИП Иванов"};
        for (int i = 0; i < 40; ++i)
            rows << QVariantList{i % 2 == 0,
                                 QStringLiteral("100-2026-%1").arg(i, 10, 10, QLatin1Char('0')),
                                 partners.at(i % 3),
                                 "190000001",
                                 QDate(2026, 1, 1).addDays(i),
                                 1000.0 + i,
                                 200.0 + i / 10.0,
                                 i % 5 == 0 ? QVariant() : QVariant(1000.0 + i),
                                 false,
                                 i};
        // Rows 7 and 30 (otherwise Белтехснаб and Ромашка) get a partner found nowhere else, so
        // text searches have exactly two hits; other partner sequences skip these rows.
        rows[7][2] = "ОАО \"Искомый завод\"";
        rows[30][2] = "ОАО \"Искомый завод\"";
        grid.model()->setRows(rows);
        // Wide enough for the 570 pixels of shown columns, so tests that need sideways scrolling
        // shrink it again.
        grid.resize(900, 400);
    }
    // Relies on the grid installing a GroupHeader as the main view's horizontal header;
    // qobject_cast gives null otherwise.
    grid::GroupHeader* header() const {
        return qobject_cast<grid::GroupHeader*>(grid.view()->horizontalHeader());
    }
    // The model's field index doubles as the logical column index in the views and headers.
    int section(const QString& field) const { return grid.model()->fieldIndex(field); }
};

// Clicks the middle of the section horizontally and 5 pixels above the header's bottom edge, which
// is the column's own title line rather than a group line above it.
void clickTitle(QHeaderView* header, int logical, Qt::KeyboardModifiers modifiers) {
    // sectionViewportPosition accounts for sideways scrolling, so the click lands where the title
    // is drawn now.
    const int x = header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers,
                      QPoint(x, header->height() - 5));
}

// Types text as a user would, letter by letter (Cyrillic included).
void typeText(QWidget* widget, const QString& text) {
    // Each character goes out as a key click with Key_A as key code and the character as text; the
    // line edit inserts the text, so letters without a key code of their own still arrive.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_A, QString(c), Qt::NoModifier);
}

// Viewport coordinates, as the mouse clicks on view->viewport() need.
QPoint cellCentre(QTableView* view, int row, int column) {
    return view->visualRect(view->model()->index(row, column)).center();
}

} // namespace

// Every slot builds its own Fixture, so no state passes between tests except dir_.
class TestDataGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void groupTitlesSpanTheirColumns();
    void groupSplitsWhenAColumnMovesIn();
    void threeTitleLinesWhenGrouped();
    void frozenColumns();
    void frozenColumnsFollowHiddenColumn();
    void titleClicksSetMarkers_data();
    void titleClicksSetMarkers();
    void programmaticMarkersAreNotReported();
    void markingSortsWhereTheWindowSortsOnTheReport();
    void findDialogFindsNext();
    void searchPanelFindsRowWithoutFiltering();
    void findText_data();
    void findText();
    void footerShowsTextAndSums();
    void footerFollowsFilterAndTicks();
    void footerNeverShowsACutTotal();
    void footerStandsUnderTheRows();
    void tickByClickAndRowColour();
    void currentRowKeptAcrossSortAndFilter();
    void multiRowSelection();
    void userWidthAndOrderSurviveReload();
    void exportedSumIsTheShownSum();
    void exportReadsBack_data();
    void exportReadsBack();

private:
    // Holds the exported files; QTemporaryDir removes it with its contents when the test object is
    // destroyed.
    QTemporaryDir dir_;
};

// Fails the run up front if the temporary directory could not be created.
void TestDataGrid::initTestCase() {
    QVERIFY(dir_.isValid());
}

void TestDataGrid::groupTitlesSpanTheirColumns() {
    Fixture f;
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    grid::GroupHeader* h = f.header();
    // a and b share a group; c is the next column but in a group of its own.
    const int a = f.section("SumBezNDSsf"), b = f.section("SumNDSsf"), c = f.section("SumBezNDS");
    const QRect span = h->groupRect(a);
    QCOMPARE(h->groupRect(b), span);
    QCOMPARE(span.left(), h->sectionViewportPosition(a));
    // One rectangle starting at a and as wide as both sections, so a group is drawn as a single
    // span.
    QCOMPARE(span.width(), h->sectionSize(a) + h->sectionSize(b));
    // A different group beside it has its own rectangle, of its one column.
    QCOMPARE(h->groupRect(c).left(), span.right() + 1);
    QCOMPARE(h->groupRect(c).width(), h->sectionSize(c));
    // A column without a group has none.
    QVERIFY(h->groupRect(f.section("NSF")).isEmpty());
}

void TestDataGrid::groupSplitsWhenAColumnMovesIn() {
    Fixture f;
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    grid::GroupHeader* h = f.header();
    const int a = f.section("SumBezNDSsf"), b = f.section("SumNDSsf");
    const int c = f.section("SumBezNDS");
    // The hidden UNN column moved between two columns of one group does not split it.
    h->moveSection(h->visualIndex(f.section("UNN")), h->visualIndex(a));
    QCOMPARE(h->visualIndex(f.section("UNN")) + 1, h->visualIndex(b));
    // The hidden column takes no width, so the group keeps one span over a and b.
    QCOMPARE(h->groupRect(a).width(), h->sectionSize(a) + h->sectionSize(b));
    // A shown column of another group moved between them does.
    h->moveSection(h->visualIndex(c), h->visualIndex(b));
    QCOMPARE(f.grid.visibleFields().indexOf("SumBezNDS") + 1,
             f.grid.visibleFields().indexOf("SumNDSsf"));
    // The group is cut into two one-column rectangles.
    QCOMPARE(h->groupRect(a).width(), h->sectionSize(a));
    QCOMPARE(h->groupRect(b).width(), h->sectionSize(b));
    QCOMPARE(h->groupRect(c).left(), h->sectionViewportPosition(c));
}

void TestDataGrid::threeTitleLinesWhenGrouped() {
    Fixture f;
    QCOMPARE(f.grid.titleLineCount(), 3);
    // The height of the three-line header, measured before a header of plain titles is built.
    const int grouped = f.header()->sizeHint().height();
    DataGrid plain;
    plain.setColumns({GridColumn::sorted("DT", "ДТ", 60), GridColumn::sorted("KT", "КТ", 60)});
    QCOMPARE(plain.titleLineCount(), 1);
    // Grouped titles must add about two text lines to the height, with 2 pixels of slack for
    // rounding.
    QVERIFY(grouped > plain.view()->horizontalHeader()->sizeHint().height() +
                          2 * plain.fontMetrics().height() - 2);
}

void TestDataGrid::frozenColumns() {
    Fixture f;
    // Counts shown columns: here Ch, NSF and NamePredpr, 20 + 100 + 120 = 240 pixels.
    f.grid.setFrozenColumns(3);
    f.grid.resize(420, 300); // narrower than its columns: it scrolls sideways
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QTableView* frozen = f.grid.frozenView();
    QVERIFY(frozen->isVisible());
    QStringList shown;
    int width = 0;
    // Walks the frozen view in visual order and sums the widths of the columns it shows.
    for (int v = 0; v < frozen->horizontalHeader()->count(); ++v) {
        const int logical = frozen->horizontalHeader()->logicalIndex(v);
        if (!frozen->isColumnHidden(logical)) {
            shown << f.grid.model()->fieldName(logical);
            width += frozen->columnWidth(logical);
        }
    }
    QCOMPARE(shown, (QStringList{"Ch", "NSF", "NamePredpr"}));
    // The frozen table is exactly as wide as its columns, so it covers the same columns of the
    // main table and nothing more.
    QCOMPARE(frozen->width(), width);
    // It sits over the main table, just inside the frame and to the right of the row numbers.
    QCOMPARE(frozen->x(), f.grid.view()->frameWidth() + f.grid.view()->verticalHeader()->width());

    // Scrolled sideways, the main table moves and the frozen one stays.
    QScrollBar* bar = f.grid.view()->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    // In the main table NSF has scrolled out to the left, while the frozen copy still starts at 0.
    QVERIFY(f.grid.view()->columnViewportPosition(f.section("NSF")) < 0);
    QCOMPARE(frozen->columnViewportPosition(f.section("Ch")), 0);
    // Rows scroll together.
    f.grid.view()->verticalScrollBar()->setValue(10);
    // The frozen view's vertical bar follows the main one.
    QCOMPARE(frozen->verticalScrollBar()->value(), 10);
    // Moving to a scrolling cell keeps it clear of the frozen part.
    bar->setValue(bar->maximum());
    f.grid.view()->scrollTo(f.grid.model()->index(0, f.section("DateDoc")));
    // scrollTo puts DateDoc at least the frozen width from the left edge, so the overlay does not
    // hide it.
    QVERIFY(f.grid.view()->columnViewportPosition(f.section("DateDoc")) >= width);

    f.grid.setFrozenColumns(0);
    QVERIFY(!frozen->isVisible());
}

void TestDataGrid::frozenColumnsFollowHiddenColumn() {
    // Hiding the first column freezes the next one in its place (the count is of shown
    // columns), as the reconciliation window's tick column does.
    Fixture f;
    // Two frozen columns: Ch and NSF, with NamePredpr hidden in the frozen view.
    f.grid.setFrozenColumns(2);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QTableView* frozen = f.grid.frozenView();
    QVERIFY(!frozen->isColumnHidden(f.section("Ch")));
    QVERIFY(frozen->isColumnHidden(f.section("NamePredpr")));
    // Hiding Ch shifts the frozen pair to NSF and NamePredpr, whose widths give 100 + 120.
    f.grid.setColumnVisible("Ch", false);
    QVERIFY(!f.grid.isColumnVisible("Ch"));
    QVERIFY(frozen->isColumnHidden(f.section("Ch")));
    QVERIFY(!frozen->isColumnHidden(f.section("NSF")));
    QVERIFY(!frozen->isColumnHidden(f.section("NamePredpr")));
    QCOMPARE(frozen->width(), 100 + 120);
}

void TestDataGrid::titleClicksSetMarkers_data() {
    // Each click is a field name, with "+" in front meaning Ctrl is held; reports is the expected
    // number of sortMarkingChanged signals.
    QTest::addColumn<QStringList>("clicks"); // field, with "+" in front for Ctrl
    QTest::addColumn<QList<SortMarking>>("markers");
    QTest::addColumn<int>("reports");
    const auto up = Qt::AscendingOrder;
    const auto down = Qt::DescendingOrder;
    QTest::newRow("first click marks up")
        << QStringList{"NamePredpr"} << QList<SortMarking>{{"NamePredpr", up}} << 1;
    QTest::newRow("second click turns")
        << QStringList{"NamePredpr", "NamePredpr"} << QList<SortMarking>{{"NamePredpr", down}} << 2;
    QTest::newRow("plain click replaces")
        << QStringList{"NamePredpr", "DateDoc"} << QList<SortMarking>{{"DateDoc", up}} << 2;
    // Ctrl on DateDoc adds it as ascending after NamePredpr; a second Ctrl click turns it to
    // descending, one report per click.
    QTest::newRow("ctrl adds in marking order")
        << QStringList{"NamePredpr", "+DateDoc", "+DateDoc"}
        << QList<SortMarking>{{"NamePredpr", up}, {"DateDoc", down}} << 3;
    // Ctrl on the already marked DateDoc turns it where it stands instead of moving it to the end.
    QTest::newRow("ctrl turns an earlier marker in place")
        << QStringList{"DateDoc", "+NamePredpr", "+DateDoc"}
        << QList<SortMarking>{{"DateDoc", down}, {"NamePredpr", up}} << 3;
    // A plain click on the marked NamePredpr drops DateDoc and turns NamePredpr from up to down.
    QTest::newRow("plain click on a marked column keeps only it, turned")
        << QStringList{"DateDoc", "+NamePredpr", "NamePredpr"}
        << QList<SortMarking>{{"NamePredpr", down}} << 3;
    // NSF is frozen here, so the click lands on the frozen view's header and must be handled the
    // same way.
    QTest::newRow("frozen title") << QStringList{"NSF"} << QList<SortMarking>{{"NSF", up}} << 1;
    // Clicks on a column that is not sortable leave no marker and send no signal.
    QTest::newRow("not sortable: nothing") << QStringList{"Ch"} << QList<SortMarking>{} << 0;
}

void TestDataGrid::titleClicksSetMarkers() {
    QFETCH(QStringList, clicks);
    QFETCH(QList<SortMarking>, markers);
    QFETCH(int, reports);
    Fixture f;
    // Freezing two columns puts the titles of Ch and NSF in the frozen header; the clicks below
    // choose the header that shows the column.
    f.grid.setFrozenColumns(2); // Ch and NSF: their titles are in the frozen table
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QSignalSpy spy(&f.grid, &DataGrid::sortMarkingChanged);
    for (QString click : clicks) {
        const bool ctrl = click.startsWith('+');
        if (ctrl)
            click.remove(0, 1);
        const int logical = f.section(click);
        // A column the frozen view hides is clicked on the main header; otherwise on the frozen
        // one.
        QHeaderView* header = f.grid.frozenView()->isColumnHidden(logical)
                                  ? f.grid.view()->horizontalHeader()
                                  : f.grid.frozenView()->horizontalHeader();
        clickTitle(header, logical, ctrl ? Qt::ControlModifier : Qt::NoModifier);
    }
    QCOMPARE(f.grid.sortMarkers(), markers);
    QCOMPARE(spy.count(), reports);
    // sortKeys carries the same markers in the same order, with column indexes instead of field
    // names.
    QCOMPARE(f.grid.sortKeys().size(), markers.size());
    for (int i = 0; i < markers.size(); ++i) {
        QCOMPARE(f.grid.sortKeys().at(i).field, f.section(markers.at(i).field));
        QCOMPARE(f.grid.sortKeys().at(i).order, markers.at(i).order);
    }
    // The grid reports; it does not sort by itself.
    QVERIFY(f.grid.model()->sortKeys().isEmpty());
}

void TestDataGrid::programmaticMarkersAreNotReported() {
    Fixture f;
    QSignalSpy spy(&f.grid, &DataGrid::sortMarkingChanged);
    // Markers set or cleared from code change the state, but sortMarkingChanged stays silent; only
    // clicks report.
    f.grid.setSortMarkers({{"DateDoc", Qt::DescendingOrder}});
    QCOMPARE(f.grid.sortMarkers().size(), 1);
    f.grid.clearSortMarkers();
    QVERIFY(f.grid.sortMarkers().isEmpty());
    QCOMPARE(spy.count(), 0);
}

void TestDataGrid::markingSortsWhereTheWindowSortsOnTheReport() {
    // The reconciliation window's way: on each report, sort the set by the markers in
    // marking order and stay on the same record.
    Fixture f;
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    // The handler remembers the current record, sorts the model by the grid's keys and goes back
    // to that record, since sorting moves rows.
    QObject::connect(&f.grid, &DataGrid::sortMarkingChanged, &f.grid, [&f] {
        const int current = f.grid.currentSourceRow();
        f.grid.model()->setSort(f.grid.sortKeys());
        f.grid.setCurrentSourceRow(current);
    });
    QVERIFY(f.grid.setCurrentSourceRow(13));
    QHeaderView* header = f.grid.view()->horizontalHeader();
    clickTitle(header, f.section("NamePredpr"), Qt::NoModifier);
    clickTitle(header, f.section("DateDoc"), Qt::ControlModifier);
    // Partner ascending, then Ctrl twice on the date: added ascending, then turned to descending.
    clickTitle(header, f.section("DateDoc"), Qt::ControlModifier); // dates downwards
    grid::GridModel* m = f.grid.model();
    const int partner = f.section("NamePredpr"), date = f.section("DateDoc");
    // Partners must not decrease, ignoring case; within one partner dates must strictly decrease,
    // which holds since every row has its own date.
    for (int r = 1; r < m->shownRowCount(); ++r) {
        const QString a = m->value(m->sourceRow(r - 1), partner).toString();
        const QString b = m->value(m->sourceRow(r), partner).toString();
        QVERIFY(a.compare(b, Qt::CaseInsensitive) <= 0);
        if (a == b)
            QVERIFY(m->value(m->sourceRow(r - 1), date).toDate() >
                    m->value(m->sourceRow(r), date).toDate());
    }
    // The record chosen before the three sorts is still current.
    QCOMPARE(f.grid.currentSourceRow(), 13);
    QCOMPARE(m->sortKeys().size(), 2);
}

void TestDataGrid::findDialogFindsNext() {
    Fixture f;
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    f.grid.setCurrentSourceRow(0);
    f.grid.view()->setFocus();
    // QKeySequence::Find is the platform's find shortcut, Ctrl+F on most desktops.
    QTest::keySequence(f.grid.view(), QKeySequence::Find);
    auto* text = f.grid.findChild<QLineEdit*>("findText");
    QVERIFY(text);
    QVERIFY(text->window()->isVisible());
    text->setText("Искомый");
    auto* next = f.grid.findChild<QPushButton*>("findNext");
    QVERIFY(next);
    // Searching forward from row 0 finds the first of the two distinctive partners at row 7, then
    // row 30, without filtering.
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(f.grid.currentSourceRow(), 7);
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(f.grid.currentSourceRow(), 30);
    QCOMPARE(f.grid.model()->shownRowCount(), 40);
    // Text found nowhere leaves the cursor on 30 and shows a notice in the dialog's window.
    text->setText("нет такого");
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(f.grid.currentSourceRow(), 30);
    bool notFoundShown = false;
    for (QLabel* label : text->window()->findChildren<QLabel*>())
        notFoundShown |= label->text() == QStringLiteral("Текст не найден");
    QVERIFY(notFoundShown);
}

void TestDataGrid::searchPanelFindsRowWithoutFiltering() {
    Fixture f;
    f.grid.setSearchPanelVisible(true);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QVERIFY(f.grid.isSearchPanelVisible());
    f.grid.setCurrentSourceRow(0);
    auto* edit = f.grid.findChild<QLineEdit*>("searchEdit");
    QVERIFY(edit);
    // Lowercase input still finds "Искомый" at row 7, and the cursor moves to the matching cell's
    // column, NamePredpr.
    typeText(edit, "искомый");
    QCOMPARE(f.grid.currentSourceRow(), 7);
    QCOMPARE(f.grid.view()->currentIndex().column(), f.section("NamePredpr"));
    QCOMPARE(f.grid.model()->shownRowCount(), 40); // nothing filtered
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(f.grid.currentSourceRow(), 30);
    // No match after row 30, so the search starts again from the top and lands on 7.
    QTest::keyClick(edit, Qt::Key_Return); // wraps round
    QCOMPARE(f.grid.currentSourceRow(), 7);
    // typeText appends, so the edit now holds "искомыйzzz", which matches nothing.
    typeText(edit, "zzz");
    QCOMPARE(f.grid.currentSourceRow(), 7); // not found: stays
    bool notFoundShown = false;
    for (QLabel* label : f.grid.findChildren<QLabel*>())
        notFoundShown |= label->text() == QStringLiteral("Не найдено");
    QVERIFY(notFoundShown);
}

void TestDataGrid::findText_data() {
    QTest::addColumn<int>("startRow");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeCell");
    // startRow is the current source row before the search.
    QTest::addColumn<int>("foundRow"); // -1: not found
    // From row 1 the next Ромашка row is 3 (rows i % 3 == 0); the search ignores case.
    QTest::newRow("forward") << 1 << "ромашка" << true << false << false << 3;
    QTest::newRow("backward") << 1 << "ромашка" << false << false << false << 0;
    // Backward from row 0 wraps to the end: 39 and 38 hold other partners, 37 % 3 == 1 is
    // Белтехснаб.
    QTest::newRow("backward wraps round") << 0 << "Белтехснаб" << false << false << false << 37;
    // Forward from row 39 wraps round to row 1, the first Белтехснаб.
    QTest::newRow("forward from the last row wraps")
        << 39 << "Белтехснаб" << true << false << false << 1;
    QTest::newRow("case matters") << 1 << "ромашка" << true << true << false << -1;
    QTest::newRow("case matches") << 1 << "Ромашка" << true << true << false << 3;
    // Row 12's amount 1012 written with a thousands space and a decimal comma; the search runs on
    // the shown text.
    QTest::newRow("formatted amount") << 0 << "1 012,00" << true << false << false << 12;
    QTest::newRow("whole cell") << 0 << "ИП Иванов" << true << false << true << 2;
    // With wholeCell the text must equal the cell, and every Иванов cell reads "ИП Иванов".
    QTest::newRow("part is not whole") << 0 << "Иванов" << true << false << true << -1;
    // Row 4 is 1 Jan 2026 plus four days, written day first with dots.
    QTest::newRow("date as shown") << 0 << "05.01.2026" << true << false << false << 4;
    // Every row's UNN holds this value, but the column is hidden, so nothing is found.
    QTest::newRow("hidden column not searched") << 0 << "190000001" << true << false << false << -1;
}

void TestDataGrid::findText() {
    QFETCH(int, startRow);
    QFETCH(QString, text);
    QFETCH(bool, forward);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeCell);
    QFETCH(int, foundRow);
    Fixture f;
    // The amounts are searched as the grid writes them, with a no-break space.
    text.replace(' ', QChar(0x00A0));
    if (wholeCell)
        text.replace(QChar(0x00A0), ' ');
    f.grid.setCurrentSourceRow(startRow);
    // On failure the current row must not move, which the final comparison checks.
    const bool found = f.grid.findText(text, forward, matchCase, wholeCell);
    QCOMPARE(found, foundRow >= 0);
    QCOMPARE(f.grid.currentSourceRow(), found ? foundRow : startRow);
}

void TestDataGrid::footerShowsTextAndSums() {
    Fixture f;
    QVERIFY(f.grid.isFooterVisible());
    QCOMPARE(f.grid.footerText("NSF"), QStringLiteral("  ИТОГО"));
    // 40 rows of 1000 + i: 40 780,00.
    const QString nb(QChar(0x00A0));
    // The sum is written with a no-break space between thousands, a decimal comma and two
    // decimals.
    QCOMPARE(f.grid.footerText("SumBezNDSsf"), "40" + nb + "780,00");
    QCOMPARE(f.grid.footerValue("SumBezNDSsf").toDouble(), 40780.0);
    // Nulls count as nothing: rows 0, 5, ..., 35 have none.
    QCOMPARE(f.grid.footerValue("SumBezNDS").toDouble(), 40780.0 - (8 * 1000.0 + 140.0));
    // A column without a footer gives empty text and an invalid value.
    QVERIFY(f.grid.footerText("NamePredpr").isEmpty());
    QVERIFY(!f.grid.footerValue("NamePredpr").isValid());
    f.grid.setFooterVisible(false);
    QVERIFY(!f.grid.isFooterVisible());
}

void TestDataGrid::footerNeverShowsACutTotal() {
    const QString total = QStringLiteral("33 346 366,67");
    QFont font;
    font.setPointSizeF(9);
    // The width the total needs at 9 points, from which the three widths below are derived.
    const int wide = QFontMetrics(font).horizontalAdvance(total);
    QFont roomy = font;
    // fitFooterText may shrink the font it is given; with room to spare it keeps 9 points and the
    // text.
    QCOMPARE(grid::fitFooterText(total, roomy, wide + 10), total);
    QCOMPARE(roomy.pointSizeF(), 9.0);
    QFont tight = font;
    // At nine tenths of the width the text still fits after the font shrinks.
    QCOMPARE(grid::fitFooterText(total, tight, wide * 9 / 10), total);
    QVERIFY(tight.pointSizeF() < 9.0);
    QFont narrow = font;
    // At a third of the width no shrink suffices, so "###" is shown instead of a cut number.
    QCOMPARE(grid::fitFooterText(total, narrow, wide / 3), QStringLiteral("###"));
}

void TestDataGrid::footerStandsUnderTheRows() {
    Fixture f;
    f.grid.resize(400, 300);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    auto* footer = f.grid.findChild<grid::FooterBar*>();
    // The grid has its own horizontal bar below the footer; the view's built-in one is kept
    // hidden.
    QScrollBar* bar = f.grid.horizontalScrollBar();
    QTableView* view = f.grid.view();
    // QTRY_VERIFY polls until the layout pass has shown the bar, since resizing lays out later.
    QTRY_VERIFY(bar->isVisible());
    QVERIFY(footer->isVisible());
    QVERIFY(!view->horizontalScrollBar()->isVisible());
    // Rows, footer, scroll bar: top to bottom without a gap or anything between.
    QCOMPARE(footer->geometry().top(), view->geometry().bottom() + 1);
    QCOMPARE(bar->geometry().top(), footer->geometry().bottom() + 1);
    QCOMPARE(bar->geometry().left(), view->geometry().left());
    // Its right end is that of the rows, clear of the vertical bar.
    QVERIFY(view->verticalScrollBar()->isVisible());
    // The bar's right end meets the left edge of the view's vertical bar.
    QCOMPARE(bar->mapTo(&f.grid, QPoint(bar->width(), 0)).x(),
             view->verticalScrollBar()->mapTo(&f.grid, QPoint(0, 0)).x());
    // The bar scrolls the rows and the footer; scrolling the rows moves the bar.
    QCOMPARE(bar->maximum(), view->horizontalScrollBar()->maximum());
    QVERIFY(bar->maximum() > 0);
    bar->setValue(bar->maximum());
    QCOMPARE(view->horizontalScrollBar()->value(), bar->maximum());
    // Scrolling the rows to NSF, near the left, pulls the grid's bar back from the maximum.
    view->scrollTo(f.grid.model()->index(0, f.section("NSF")));
    QCOMPARE(bar->value(), view->horizontalScrollBar()->value());
    QVERIFY(bar->value() < bar->maximum());
    // With room for every column there is no bar, and the footer closes the grid.
    f.grid.resize(1200, 300);
    QTRY_VERIFY(!bar->isVisible());
    QTRY_COMPARE(footer->geometry().bottom(), f.grid.height() - 1);
}

void TestDataGrid::footerFollowsFilterAndTicks() {
    Fixture f;
    const int ch = f.section("Ch");
    // Shows only ticked rows, the 20 even ones: 20 × 1000 + (0 + 2 + ... + 38) = 20 380.
    f.grid.model()->setFilter([ch](const grid::RowView& r) { return r.isTrue(ch); });
    // Even rows: 20 × 1000 + (0 + 2 + ... + 38) = 20 380.
    QCOMPARE(f.grid.footerValue("SumBezNDSsf").toDouble(), 20380.0);
    // A change of a shown row's amount shows at once.
    f.grid.model()->setValue(2, f.section("SumBezNDSsf"), 2.0);
    QCOMPARE(f.grid.footerValue("SumBezNDSsf").toDouble(), 20380.0 - 1002.0 + 2.0);
    f.grid.model()->clearFilter();
    // All 40 rows again, less the 1000 taken from row 2.
    QCOMPARE(f.grid.footerValue("SumBezNDSsf").toDouble(), 40780.0 - 1000.0);
}

void TestDataGrid::tickByClickAndRowColour() {
    Fixture f;
    const int marker = f.section("chColor");
    // An invalid QColor means no background, as the checks on row 0 show.
    f.grid.setRowColor([marker](const grid::RowView& r) {
        return r.isTrue(marker) ? QColor(Qt::yellow) : QColor();
    });
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    QTableView* view = f.grid.view();
    // Scrolls the last column into view so the click hits its cell.
    view->scrollTo(f.grid.model()->index(1, marker));
    // One click on a tick cell flips it, with no editor in between.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, marker));
    QCOMPARE(f.grid.model()->value(1, marker).toBool(), true);
    const QModelIndex other = f.grid.model()->index(1, f.section("NSF"));
    // The row colour applies to every cell of row 1, not only the tick cell; row 0 stays
    // uncoloured.
    QCOMPARE(other.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    QVERIFY(!f.grid.model()->index(0, f.section("NSF")).data(Qt::BackgroundRole).isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, marker));
    QCOMPARE(f.grid.model()->value(1, marker).toBool(), false);
    QVERIFY(!other.data(Qt::BackgroundRole).isValid());
    // The space bar ticks the current tick cell too.
    view->setCurrentIndex(f.grid.model()->index(3, marker));
    // Space on the current tick cell flips it like a click.
    QTest::keyClick(view, Qt::Key_Space);
    QCOMPARE(f.grid.model()->value(3, marker).toBool(), true);
    // A read-only text cell does not change on a click.
    view->scrollTo(f.grid.model()->index(1, f.section("NSF")));
    // A double click on a read-only cell opens no editor in the viewport.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, f.section("NSF")));
    QVERIFY(view->viewport()->findChildren<QLineEdit*>().isEmpty()); // no editor opened
}

void TestDataGrid::currentRowKeptAcrossSortAndFilter() {
    Fixture f;
    f.grid.show();
    // setCurrentSourceRow returns whether the record is shown and could be made current.
    QVERIFY(f.grid.setCurrentSourceRow(17));
    QSignalSpy rowSpy(&f.grid, &DataGrid::currentRowChanged);
    // Sorting moves record 17 within the shown order, but the cursor stays on it.
    f.grid.model()->setSort({{f.section("NamePredpr"), Qt::AscendingOrder},
                             {f.section("DateDoc"), Qt::DescendingOrder}});
    QCOMPARE(f.grid.currentSourceRow(), 17);
    const int ch = f.section("Ch");
    // Shows odd rows only; 17 stays shown and current.
    f.grid.model()->setFilter([ch](const grid::RowView& r) { return !r.isTrue(ch); });
    QCOMPARE(f.grid.currentSourceRow(), 17);
    // Row 4 is even and filtered out, so the call fails and the cursor does not move.
    QVERIFY(!f.grid.setCurrentSourceRow(4)); // filtered out
    QCOMPARE(f.grid.currentSourceRow(), 17);
    QVERIFY(f.grid.setCurrentSourceRow(5));
    // currentRowChanged carries the source row, here 5.
    QCOMPARE(rowSpy.last().first().toInt(), 5);
    // A filter that hides the current row puts the cursor on the first shown row.
    f.grid.model()->setFilter([ch](const grid::RowView& r) { return r.isTrue(ch); });
    QCOMPARE(f.grid.currentSourceRow(), f.grid.model()->sourceRow(0));
    QCOMPARE(f.grid.view()->currentIndex().row(), 0);
}

void TestDataGrid::multiRowSelection() {
    Fixture f;
    // Grants multi-row selection so the Ctrl click below adds a row instead of replacing the
    // selection.
    f.grid.setRowSelection(true, true);
    f.grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.grid));
    // Descending dates show source rows 39, 38, 37, 36 as shown rows 0 to 3.
    f.grid.model()->setSort({{f.section("DateDoc"), Qt::DescendingOrder}});
    QTableView* view = f.grid.view();
    const int col = f.section("DateDoc");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, col));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      cellCentre(view, 3, col));
    // Shown rows 1 and 3 of the descending dates are source rows 38 and 36.
    QCOMPARE(f.grid.selectedSourceRows(), (QList<int>{38, 36}));
    QVERIFY(view->selectionModel()->isRowSelected(1, {}));
}

void TestDataGrid::userWidthAndOrderSurviveReload() {
    Fixture f;
    f.grid.show();
    QHeaderView* h = f.grid.view()->horizontalHeader();
    h->resizeSection(f.section("NamePredpr"), 222);
    // DateDoc at visual 4 moved back to NSF's index 1 puts it just before NSF.
    h->moveSection(h->visualIndex(f.section("DateDoc")), h->visualIndex(f.section("NSF")));
    const QStringList order = f.grid.visibleFields();
    QCOMPARE(order.indexOf("DateDoc") + 1, order.indexOf("NSF"));
    // One new row, one value per field; the user's layout must outlive the new data.
    f.grid.model()->setRows({{true, "X", "Y", "1", QDate(2026, 1, 1), 1.0, 1.0, 1.0, false, 1}});
    QCOMPARE(f.grid.visibleFields(), order);
    QCOMPARE(h->sectionSize(f.section("NamePredpr")), 222);
    QCOMPARE(f.grid.columnWidth("NamePredpr"), 222);
    // Id has no column, so the reload must not show it.
    QVERIFY(h->isSectionHidden(f.section("Id"))); // a field no column names stays hidden
}

void TestDataGrid::exportedSumIsTheShownSum() {
    // 0.1 + 0.2 is 0.30000000000000004 in binary; the footer shows 0,30 and the file holds
    // 0.3, so that the spreadsheet's own sums agree with the grid's.
    DataGrid g;
    GridColumn sum = GridColumn::sorted("Sum", "Сумма", 80);
    sum.footer = FooterKind::Sum;
    g.setColumns({sum});
    g.model()->setFields({"Sum"}, {FieldType::Number});
    // The footer sum of 0.1 and 0.2 is rounded to cents before it is shown and exported.
    g.model()->setRows({{0.1}, {0.2}});
    QCOMPARE(g.footerText("Sum"), QStringLiteral("0,30"));
    const QString file = dir_.filePath("cents.xls");
    g.exportToFile(file);
    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    // Row 3 is the footer after a title row and two data rows; 0.3 printed to 17 digits reads
    // 0.29999999999999999, the raw sum would read 0.30000000000000004.
    QCOMPARE(QString::number(sheets.first().cell(3, 0).value.toDouble(), 'g', 17),
             QStringLiteral("0.29999999999999999"));
}

void TestDataGrid::exportReadsBack_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("xls") << "grid.xls";
    QTest::newRow("xlsx") << "grid.xlsx";
}

// Export writes only the shown rows and columns, in the order the user sees, followed by the
// footer row.
void TestDataGrid::exportReadsBack() {
    QFETCH(QString, name);
    Fixture f;
    const int ch = f.section("Ch");
    // The filter keeps the 20 even rows, newest date first; hiding chColor and moving the partner
    // before NSF must show in the file.
    f.grid.model()->setFilter([ch](const grid::RowView& r) { return r.isTrue(ch); });
    f.grid.model()->setSort({{f.section("DateDoc"), Qt::DescendingOrder}});
    f.grid.setColumnVisible("chColor", false);
    QHeaderView* h = f.grid.view()->horizontalHeader();
    h->moveSection(h->visualIndex(f.section("NamePredpr")), h->visualIndex(f.section("NSF")));
    const QString file = dir_.filePath(name);
    f.grid.exportToFile(file);

    QString error;
    const QList<readback::Sheet> sheets = readback::read(file, &error);
    QVERIFY2(sheets.size() == 1, qPrintable(error));
    const readback::Sheet& s = sheets.first();
    // One title row, 20 data rows and the footer row.
    QCOMPARE(s.rowCount, 1 + 20 + 1);
    // Hidden UNN, chColor and the column-less Id are left out; the blank tick title becomes an
    // empty cell.
    const QStringList titles{"",
                             "Партнер",
                             "ЭСЧФ",
                             "Дата док-та",
                             "Сумма по ЭСЧФ Без НДС",
                             "Сумма по ЭСЧФ НДС",
                             "Сумма по бух.учету Без НДС"};
    QCOMPARE(s.columnCount, titles.size());
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(s.cell(0, c).value.toString(), titles.at(c));
    // First record: the latest even row, 38.
    QCOMPARE(s.cell(1, 0).kind, QStringLiteral("bool"));
    QCOMPARE(s.cell(1, 1).value.toString(), QStringLiteral("ИП Иванов"));
    QCOMPARE(s.cell(1, 2).value.toString(), QStringLiteral("100-2026-0000000038"));
    QCOMPARE(s.cell(1, 3).kind, QStringLiteral("date"));
    QCOMPARE(s.cell(1, 3).value.toString(), QStringLiteral("2026-02-08"));
    QCOMPARE(s.cell(1, 4).kind, QStringLiteral("number"));
    QCOMPARE(s.cell(1, 4).value.toDouble(), 1038.0);
    // Amounts are stored as numbers with a two-decimal thousands format, not as the shown text.
    QCOMPARE(s.cell(1, 4).format, QStringLiteral("#,##0.00"));
    // The last data row is row 0, whose third amount is null (0 % 5 == 0) and so stays an empty
    // cell.
    QCOMPARE(s.cell(20, 2).value.toString(), QStringLiteral("100-2026-0000000000"));
    QCOMPARE(s.cell(20, 6).kind, QStringLiteral("empty")); // null amount
    // The footer row.
    QCOMPARE(s.cell(21, 2).value.toString(), QStringLiteral("  ИТОГО"));
    QCOMPARE(s.cell(21, 4).value.toDouble(), 20380.0);
    // The NDS amounts of the even rows: 20 × 200 + 380 / 10 = 4038.
    QCOMPARE(s.cell(21, 5).value.toDouble(), 4038.0);
    // The partner column has no footer, so its footer cell is empty.
    QCOMPARE(s.cell(21, 1).kind, QStringLiteral("empty"));
}

// QTEST_MAIN builds the application object the widgets need and runs every private slot; the moc
// include is needed because TestDataGrid is declared in this file.
QTEST_MAIN(TestDataGrid)
#include "test_datagrid.moc"
