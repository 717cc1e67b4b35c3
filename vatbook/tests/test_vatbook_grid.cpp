// The sortable grid over a query of the chart of accounts on a generated sample database: the
// re-sort by title clicks, the title and row colours, the keys and the wheel.
#include "data/listquery.h"
#include "db/database.h"
#include "sortgrid/tsortdbgrid.h"
#include "widgets/recordingmessageboxes.h"

#include "testing/sampledir.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace vatbook;

namespace {

// The connection name under which init opens the sample database and cleanup closes it; both must
// name the same connection, or each test would leave one open for the next.
const QString kConnection = QStringLiteral("grid");
// The text shown by every test but three. The two blanks after ORDER BY matter: the rewrite keeps
// one character after "ORDER BY ", so the new term still follows a blank, and the expected endings
// keep both blanks before the term.
const QString kChart = QStringLiteral("SELECT idSchetSubSchet, kodSchet, kodSubSchet, nameSchet\n"
                                      "FROM tbSprSchet\n"
                                      "ORDER BY  idSchetSubSchet\n");
// Field name, title and width of each column, in the order of the select list; titleColoursAtStart
// checks the fourth title and its width of 200.
const QList<SortGridColumn> kChartColumns = {{QStringLiteral("idSchetSubSchet"), "id", 60},
                                             {QStringLiteral("kodSchet"), "Счет", 60},
                                             {QStringLiteral("kodSubSchet"), "Субсчет", 60},
                                             {QStringLiteral("nameSchet"), "Название", 200}};
// The title font colour of a passive column, as titleIsPassive expects it.
const QColor kNavy(0, 0, 128);
// The title background of the active column, as titleIsActive expects it together with a black
// font.
const QColor kActiveTitle(204, 204, 238);

} // namespace

// Each slot runs between init, which makes a fresh sample database and an unopened query on it,
// and cleanup; the grid is built only when the slot calls show, so each slot starts from a new
// grid over the sample's unchanged rows.
class TestVatbookGrid : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void titleColoursAtStart();
    void twoClicksAscendingThenDescending();
    void otherColumnStartsAscending();
    void nonActiveColumnIgnoresClicks();
    void withoutAutoSortOnlyTheActiveColumnMoves();
    void noActiveColumn();
    void emptyResult();
    void textWithoutOrderBy();
    void quoter_data();
    void quoter();
    void ordinalCountsTheCommaInsideACall();
    void unknownKeyFieldStopsBeforeClosing();
    void serverErrorLeavesTheQueryClosed();
    void refusedFieldNameIsNeverSent();

    void selectedRowColours();
    void leftAndRightScrollAPage();
    void wheelMovesTheCurrentRecord();
    void wheelOverAClosedQuery();

private:
    // Shows the grid over `text` with `columns`, the query open.
    void show(const QString& text, const QList<SortGridColumn>& columns = kChartColumns);
    // Clicks the middle of the column's section in the header's viewport, so the click travels the
    // way a user's does, through QHeaderView to the grid, and not straight to TitleClick.
    void clickTitle(int column);
    // The values of `field` in the rows' order.
    QStringList column(const QString& field);
    // The ids in the order the sample database itself gives for `order`, read on the sample's own
    // connection; this is the reference the query's rows are compared with after a re-sort.
    QStringList sortedBy(const QString& order);
    // Both colours must match: a title with the active background but the passive font counts as
    // neither active nor passive.
    bool titleIsActive(int column) const;
    // The passive background is the grid palette's Button colour, not a fixed value, so the check
    // holds under any style.
    bool titleIsPassive(int column) const;

    // Destroyed in cleanup in the order grid, query, connection, sample; boxes_ records the error
    // boxes the grid would show, so a test can count and read them.
    std::unique_ptr<sampledb::SampleDir> sample_;
    std::unique_ptr<ListQuery> query_;
    std::unique_ptr<TSortDBGrid> grid_;
    widgets::RecordingMessageBoxes boxes_;
};

// A new sample directory and connection for each test, so a re-sort or a refused statement in one
// test cannot change another's data.
void TestVatbookGrid::init() {
    sample_ = std::make_unique<sampledb::SampleDir>(true);
    query_ = std::make_unique<ListQuery>();
    query_->setConnection(sampledb::open(sample_->path(), kConnection, true));
    // Emptied here so each test counts only its own error boxes.
    boxes_ = widgets::RecordingMessageBoxes();
}

// The grid keeps the query through its model and the query uses the connection, so each is
// released before what it uses.
void TestVatbookGrid::cleanup() {
    grid_.reset();
    query_.reset();
    db::closeConnection(kConnection);
    sample_.reset();
}

// Opens the query before the grid takes it, turns AutoSotr on so a title click re-sorts, and names
// idSchetSubSchet as the key by which the current record is found again.
void TestVatbookGrid::show(const QString& text, const QList<SortGridColumn>& columns) {
    query_->setText(text);
    query_->open();
    grid_ = std::make_unique<TSortDBGrid>();
    grid_->setMessageBoxes(&boxes_);
    grid_->setDataSet(query_.get());
    grid_->setColumns(columns);
    grid_->setAutoSotr(true);
    grid_->setIDFieldName(QStringLiteral("idSchetSubSchet"));
    // 420 pixels wide: the four chart columns of 380 pixels in all fit, while
    // leftAndRightScrollAPage's columns of 300 pixels each do not.
    grid_->resize(420, 200);
    grid_->show();
    // Waiting for the window to be exposed gives the header its geometry, which clickTitle needs
    // to find a section; a failed wait returns from show only, but is still reported.
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
}

void TestVatbookGrid::clickTitle(int column) {
    QHeaderView* titles = grid_->horizontalHeader();
    const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2,
                    titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// Reads the query's rows by index, not the grid's cells, so the result is the order the query
// itself holds after a re-sort.
QStringList TestVatbookGrid::column(const QString& field) {
    QStringList values;
    const int index = query_->fieldIndex(field);
    for (int row = 0; row < query_->recordCount(); ++row)
        values << query_->value(row, index).toString();
    return values;
}

QStringList TestVatbookGrid::sortedBy(const QString& order) {
    QSqlQuery q(sample_->db());
    q.exec(QStringLiteral("SELECT idSchetSubSchet FROM tbSprSchet ORDER BY ") + order);
    QStringList ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

bool TestVatbookGrid::titleIsActive(int column) const {
    return grid_->gridModel().titleBackground(column) == kActiveTitle &&
           grid_->gridModel().titleFont(column) == QColor(Qt::black);
}

bool TestVatbookGrid::titleIsPassive(int column) const {
    return grid_->gridModel().titleBackground(column) == grid_->palette().color(QPalette::Button) &&
           grid_->gridModel().titleFont(column) == kNavy;
}

// Before any title click column 0 is active: its title has the active colours, the other three the
// passive ones, and the header's font is bold.
void TestVatbookGrid::titleColoursAtStart() {
    show(kChart);
    QCOMPARE(grid_->ActiveColumn(), 0);
    QVERIFY(titleIsActive(0));
    for (int c = 1; c < 4; ++c)
        QVERIFY(titleIsPassive(c));
    QCOMPARE(grid_->gridModel().headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Название"));
    QCOMPARE(grid_->columnWidth(3), 200);
    QVERIFY(grid_->horizontalHeader()->font().bold());
}

// The record with id 7 is made current first; after each click the same record is current again,
// and the grid's current row follows the query's.
void TestVatbookGrid::twoClicksAscendingThenDescending() {
    show(kChart);
    QVERIFY(query_->locate(QStringLiteral("idSchetSubSchet"), 7));
    QSignalSpy clicks(grid_.get(), &TSortDBGrid::titleClicked);

    // The first click on a column that is not active sorts ascending: the term after the two
    // blanks is replaced by nameSchet and ASC is added.
    clickTitle(3);
    QVERIFY(query_->text().endsWith(QStringLiteral("ORDER BY  nameSchet\n ASC\n")));
    QCOMPARE(column(QStringLiteral("idSchetSubSchet")), sortedBy(QStringLiteral("nameSchet")));
    QCOMPARE(query_->fieldValue(QStringLiteral("idSchetSubSchet")).toInt(), 7);
    QCOMPARE(grid_->currentIndex().row(), query_->currentRow());
    QCOMPARE(grid_->ActiveColumn(), 3);
    QVERIFY(titleIsActive(3));
    QVERIFY(titleIsPassive(0));

    // A second click on the same title turns the direction; titleClicked is emitted once per click
    // with the column as its argument, and no error box appears.
    clickTitle(3);
    QVERIFY(query_->text().endsWith(QStringLiteral("ORDER BY  nameSchet\n DESC\n")));
    QCOMPARE(column(QStringLiteral("idSchetSubSchet")), sortedBy(QStringLiteral("nameSchet DESC")));
    QCOMPARE(query_->fieldValue(QStringLiteral("idSchetSubSchet")).toInt(), 7);
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(clicks.at(1).at(0).toInt(), 3);
    QVERIFY(boxes_.boxes.isEmpty());
}

// After two clicks on column 3 the direction is descending, yet a click on column 0 starts again
// ascending.
void TestVatbookGrid::otherColumnStartsAscending() {
    show(kChart);
    clickTitle(3);
    clickTitle(3);
    QVERIFY(!grid_->ascending());
    clickTitle(0);
    QVERIFY(query_->text().endsWith(QStringLiteral("ORDER BY  idSchetSubSchet\n ASC\n")));
    // The text keeps its order for every later opening.
    query_->close();
    query_->open();
    QCOMPARE(column(QStringLiteral("idSchetSubSchet")),
             sortedBy(QStringLiteral("idSchetSubSchet")));
}

// Column 2 is listed in "[1][2]", so its click changes nothing: not the text, the active column,
// the direction or the colours, and no signal; column 3 is not listed, so its click counts.
void TestVatbookGrid::nonActiveColumnIgnoresClicks() {
    show(kChart);
    grid_->setNonActiveCols(QStringLiteral("[1][2]"));
    QSignalSpy clicks(grid_.get(), &TSortDBGrid::titleClicked);
    const QString before = query_->text();
    clickTitle(2);
    QCOMPARE(query_->text(), before);
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(grid_->ActiveColumn(), 0);
    QVERIFY(grid_->ascending());
    QVERIFY(titleIsActive(0));
    QVERIFY(titleIsPassive(2));
    clickTitle(3);
    QCOMPARE(clicks.count(), 1);
}

// With AutoSotr off the click moves the active column and its colours but leaves the text as it
// was, so the rows keep their order.
void TestVatbookGrid::withoutAutoSortOnlyTheActiveColumnMoves() {
    show(kChart);
    grid_->setAutoSotr(false);
    const QString before = query_->text();
    clickTitle(3);
    QCOMPARE(query_->text(), before);
    QCOMPARE(grid_->ActiveColumn(), 3);
    QVERIFY(titleIsActive(3));
    QVERIFY(titleIsPassive(0));
}

// -1 leaves every title passive. 4 is not below the four columns, so setActiveColumn ignores it
// and -1 stays; a click with no active column then sorts ascending by the clicked column.
void TestVatbookGrid::noActiveColumn() {
    show(kChart);
    grid_->setActiveColumn(-1);
    for (int c = 0; c < 4; ++c)
        QVERIFY(titleIsPassive(c));
    // Beyond the columns: nothing changes.
    grid_->setActiveColumn(4);
    QCOMPARE(grid_->ActiveColumn(), -1);
    clickTitle(0);
    QVERIFY(grid_->ascending());
    QVERIFY(query_->text().endsWith(QStringLiteral("ORDER BY  idSchetSubSchet\n ASC\n")));
    QVERIFY(titleIsActive(0));
}

// The kodSchet = 0 filter leaves no rows; the re-sort still opens the query again, which stays
// open and empty with current row -1 and no error box.
void TestVatbookGrid::emptyResult() {
    show(QStringLiteral("SELECT idSchetSubSchet, kodSchet, kodSubSchet, nameSchet\n"
                        "FROM tbSprSchet WHERE kodSchet = 0\n"
                        "ORDER BY  idSchetSubSchet\n"));
    QVERIFY(query_->isEmpty());
    clickTitle(3);
    QVERIFY(query_->isOpen());
    QVERIFY(query_->isEmpty());
    QCOMPARE(query_->currentRow(), -1);
    QVERIFY(query_->text().endsWith(QStringLiteral("ORDER BY  nameSchet\n ASC\n")));
    QCOMPARE(grid_->ActiveColumn(), 3);
    QVERIFY(boxes_.boxes.isEmpty());
}

// A lower-case "order by" is no clause for the rewrite: the click leaves the text unchanged but
// opens the query again, which puts the current record back on the first row, keeps column 0
// active and still emits titleClicked.
void TestVatbookGrid::textWithoutOrderBy() {
    const QString text = QStringLiteral("SELECT idSchetSubSchet, kodSchet, kodSubSchet, nameSchet\n"
                                        "FROM tbSprSchet\n"
                                        "order by idSchetSubSchet\n");
    show(text);
    query_->setCurrentRow(4);
    QSignalSpy clicks(grid_.get(), &TSortDBGrid::titleClicked);
    clickTitle(3);
    QCOMPARE(query_->text(), text);
    QVERIFY(query_->isOpen());
    QCOMPARE(query_->currentRow(), 0);
    QCOMPARE(grid_->ActiveColumn(), 0);
    QVERIFY(titleIsActive(0));
    QVERIFY(titleIsPassive(3));
    QCOMPARE(clicks.count(), 1);
}

// Only a single double quote is used as a quoter; a doubled one, a bracket or a statement is
// refused, the text keeps its old clause and the query opens again with it.
void TestVatbookGrid::quoter_data() {
    QTest::addColumn<QString>("quoter");
    QTest::addColumn<QString>("ending");
    QTest::newRow("double quotes on both sides") << "\""
                                                 << "ORDER BY  \"nameSchet\"\n ASC\n";
    QTest::newRow("two of them are refused") << "\"\""
                                             << "ORDER BY  idSchetSubSchet\n";
    // Anything else never reaches the text: the query opens again unchanged.
    QTest::newRow("a bracket is refused") << "["
                                          << "ORDER BY  idSchetSubSchet\n";
    QTest::newRow("a statement is refused") << "; DELETE FROM tbSprSchet; --"
                                            << "ORDER BY  idSchetSubSchet\n";
}

// Whatever the quoter, all 16 sample rows come back and no error box is shown; when the ending
// differs, the whole text is printed.
void TestVatbookGrid::quoter() {
    QFETCH(QString, quoter);
    QFETCH(QString, ending);
    show(kChart);
    grid_->setQuoterFieldInSort(quoter);
    clickTitle(3);
    QVERIFY2(query_->text().endsWith(ending), qPrintable(query_->text()));
    QCOMPARE(query_->recordCount(), 16);
    QVERIFY(boxes_.boxes.isEmpty());
}

// The field after one plain column and a call of two arguments counts three commas: the
// clause names the fourth column, which here is the key, not the name.
void TestVatbookGrid::ordinalCountsTheCommaInsideACall() {
    show(QStringLiteral("SELECT kodSchet,\n"
                        "  CONCAT(kodSchet, kodSubSchet) AS code,\n"
                        "  nameSchet,\n"
                        "  idSchetSubSchet\n"
                        "FROM tbSprSchet\n"
                        "ORDER BY  kodSchet DESC\n"),
         {{QStringLiteral("kodSchet"), "Счет", 60},
          {QStringLiteral("code"), "Код", 60},
          {QStringLiteral("nameSchet"), "Название", 200},
          {QStringLiteral("idSchetSubSchet"), "id", 60}});
    // Set after show and before the click, so the first click already names the column by its
    // ordinal.
    grid_->setOrderByONumber(true);
    clickTitle(2);
    QVERIFY2(query_->text().endsWith(QStringLiteral("ORDER BY  4\n ASC\n")),
             qPrintable(query_->text()));
    // The rows come in key order, and the next check shows that name order differs, so this
    // comparison cannot pass by chance.
    QCOMPARE(column(QStringLiteral("idSchetSubSchet")),
             sortedBy(QStringLiteral("idSchetSubSchet")));
    QVERIFY(column(QStringLiteral("idSchetSubSchet")) != sortedBy(QStringLiteral("nameSchet")));
}

// An unknown key field is caught before the query is closed: one error box naming the field, the
// query still open with its old text and current row 5, no signal, and all titles passive.
void TestVatbookGrid::unknownKeyFieldStopsBeforeClosing() {
    show(kChart);
    grid_->setIDFieldName(QStringLiteral("nope"));
    query_->setCurrentRow(5);
    const QString before = query_->text();
    QSignalSpy clicks(grid_.get(), &TSortDBGrid::titleClicked);
    clickTitle(0);
    QCOMPARE(boxes_.texts(widgets::MessageBoxes::Kind::Error).size(), 1);
    QVERIFY(boxes_.boxes.first().text.contains(QStringLiteral("nope")));
    QVERIFY(query_->isOpen());
    QCOMPARE(query_->text(), before);
    QCOMPARE(query_->currentRow(), 5);
    QCOMPARE(grid_->ActiveColumn(), 0);
    QVERIFY(!grid_->ascending()); // the click on the active title had turned it
    for (int c = 0; c < 4; ++c)
        QVERIFY(titleIsPassive(c));
    QCOMPARE(clicks.count(), 0);
}

// A column "ghost" that the table lacks makes the server refuse the re-sorted text: the error box
// names it, the query is left closed, the model shows no rows and column 0 stays active.
void TestVatbookGrid::serverErrorLeavesTheQueryClosed() {
    QList<SortGridColumn> columns = kChartColumns;
    columns.append({QStringLiteral("ghost"), "Призрак", 60});
    show(kChart, columns);
    clickTitle(4);
    QCOMPARE(boxes_.texts(widgets::MessageBoxes::Kind::Error).size(), 1);
    QVERIFY(boxes_.boxes.first().text.contains(QStringLiteral("ghost")));
    QVERIFY(!query_->isOpen());
    QCOMPARE(grid_->ActiveColumn(), 0);
    QCOMPARE(grid_->model()->rowCount(), 0);
}

// A field name carrying a statement is refused before it reaches the text: the clause stays, the
// query opens again, and the table still has its 16 rows.
void TestVatbookGrid::refusedFieldNameIsNeverSent() {
    QList<SortGridColumn> columns = kChartColumns;
    columns[3].fieldName = QStringLiteral("nameSchet; DELETE FROM tbSprSchet");
    show(kChart, columns);
    clickTitle(3);
    QVERIFY(query_->text().endsWith(QStringLiteral("ORDER BY  idSchetSubSchet\n")));
    QVERIFY(query_->isOpen());
    QCOMPARE(sample_->scalar(QStringLiteral("SELECT count(*) FROM tbSprSchet")).toInt(), 16);
}

// Row 2 is selected by making it the query's current record; each pixel is read from a fresh grab,
// two pixels inside the right edge of the row's cell in column 1, on its middle line.
void TestVatbookGrid::selectedRowColours() {
    show(kChart);
    query_->setCurrentRow(2);
    const auto pixel = [this](int row) {
        const QImage image = grid_->viewport()->grab().toImage();
        const QRect cell = grid_->visualRect(grid_->model()->index(row, 1));
        return QColor(image.pixel(cell.right() - 2, cell.center().y()));
    };
    // Without focus the selected row shows PassiveRowColor and an unselected row the palette's
    // Base colour.
    grid_->clearFocus();
    QVERIFY(!grid_->hasFocus());
    QCOMPARE(pixel(2), grid_->PassiveRowColor());
    QCOMPARE(pixel(1), grid_->palette().color(QPalette::Base));

    // Focus reaches a widget only in the active window, so the window is activated and awaited
    // before setFocus.
    grid_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(grid_.get()));
    grid_->setFocus();
    QVERIFY(grid_->hasFocus());
    QCOMPARE(pixel(2), grid_->ActiveRowColor());
    QCOMPARE(grid_->cellFont(true), grid_->ActiveRowFontColor());
    QCOMPARE(pixel(3), grid_->palette().color(QPalette::Base));

    // A new passive colour shows on the next paint with no other call.
    grid_->setPassiveRowColor(Qt::green);
    grid_->clearFocus();
    QCOMPARE(pixel(2), QColor(Qt::green));
}

// Four columns of 300 pixels exceed the 420-pixel grid, so the horizontal bar has a range. Right
// moves the bar by one page step, or to its maximum when that is nearer, and Left back to 0; the
// current cell stays in column 0 both times.
void TestVatbookGrid::leftAndRightScrollAPage() {
    QList<SortGridColumn> wide = kChartColumns;
    for (SortGridColumn& c : wide)
        c.width = 300;
    show(kChart, wide);
    grid_->setCurrentIndex(grid_->model()->index(0, 0));
    QScrollBar* bar = grid_->horizontalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    QTest::keyClick(grid_.get(), Qt::Key_Right);
    QCOMPARE(bar->value(), std::min(bar->pageStep(), bar->maximum()));
    QCOMPARE(grid_->currentIndex().column(), 0);
    QTest::keyClick(grid_.get(), Qt::Key_Left);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(grid_->currentIndex().column(), 0);
}

// A notch is 120 eighths of a degree and turning down moves forward: -240 moves the current record
// from 0 to 2, +120 back to 1. A half notch of 60 moves nothing but is kept, and a second 60
// completes a notch and moves to 0; a further notch up at the first record leaves it at 0. Every
// event is accepted.
void TestVatbookGrid::wheelMovesTheCurrentRecord() {
    show(kChart);
    const auto turn = [this](int delta) {
        // Only the angle delta is set and the pixel delta is empty; the event goes to the
        // viewport, where a QAbstractScrollArea receives its wheel events.
        QWheelEvent wheel(QPointF(20, 20), grid_->viewport()->mapToGlobal(QPointF(20, 20)),
                          QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid_->viewport(), &wheel);
        return wheel.isAccepted();
    };
    QVERIFY(turn(-240)); // two notches down
    QCOMPARE(query_->currentRow(), 2);
    QCOMPARE(grid_->currentIndex().row(), 2);
    QVERIFY(turn(120));
    QCOMPARE(query_->currentRow(), 1);
    // The grid itself does not scroll: the current row is still in view at the top.
    QCOMPARE(grid_->verticalScrollBar()->value(), 0);
    QVERIFY(turn(60));
    QCOMPARE(query_->currentRow(), 1);
    QVERIFY(turn(60)); // two half notches make one
    QCOMPARE(query_->currentRow(), 0);
    QVERIFY(turn(120)); // at the first record
    QCOMPARE(query_->currentRow(), 0);
}

// Over a closed query the wheel is still accepted but moves nothing: the query stays closed with
// no current record, and the view does not scroll.
void TestVatbookGrid::wheelOverAClosedQuery() {
    show(kChart);
    query_->close();
    QWheelEvent wheel(QPointF(20, 20), grid_->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid_->viewport(), &wheel);
    QVERIFY(wheel.isAccepted());
    QVERIFY(!query_->isOpen());
    QCOMPARE(query_->currentRow(), -1);
    QCOMPARE(grid_->verticalScrollBar()->value(), 0);
}

// QTEST_MAIN makes a QApplication, which the shown grid and its grabs need.
QTEST_MAIN(TestVatbookGrid)
#include "test_vatbook_grid.moc"
