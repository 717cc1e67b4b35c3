/*
 * Tests GridModel, a table model that keeps typed field values (nulls included) in fetch order and
 * shows them through an optional filter predicate and a list of sort keys. Each test fills a fresh
 * model, mostly with the same eight rows from fill(), then checks what a caller reads back: shown
 * rows mapped to source rows, footer sums over shown rows, display texts, check-box edits and
 * whole-set swaps. Source row numbers never change under filter or sort; shownRow() and
 * sourceRow() translate between them, and -1 stands for a row that is not shown or does not exist.
 */
#include "grid/fieldvalues.h"
#include "grid/gridmodel.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using grid::FieldType;
using grid::GridModel;
using grid::RowView;
using grid::SortKey;
using grid::SortMarking;

namespace {

// Column indexes in the order fill() passes the field names, so Name is 0 and Num is 4.
enum Field { Name, Amount, DateDoc, Flag, Num };

// Eight rows: texts differing in case, equal amounts, nulls in every column.
void fill(GridModel& m) {
    m.setFields({"Name", "Amount", "DateDoc", "Flag", "Num"},
                {FieldType::Text, FieldType::Number, FieldType::Date, FieldType::Boolean,
                 FieldType::Integer});
    // Worked totals the tests rely on: Amount adds up to 1000224.75 and Num to 129 with the nulls
    // skipped; the ticked rows 1, 3, 5 and 7 give 217.5 and 114.
    m.setRows({
        {"Яблоко", 10.5, QDate(2026, 1, 3), false, 9},      // 0
        {"абрикос", 200.0, QDate(2026, 1, 1), true, 10},    // 1
        {"Банан", QVariant(), QDate(2026, 1, 2), false, 1}, // 2
        {QVariant(), 10.5, QVariant(), true, QVariant()},   // 3
        {"банан", -3.25, QDate(2026, 1, 2), QVariant(), 2}, // 4
        {"Абрикос", 0.0, QDate(2026, 1, 5), true, 100},     // 5
        {"ёж", 1000000.0, QDate(2025, 12, 31), false, 3},   // 6
        {"Банан", 7.0, QDate(2026, 1, 4), true, 4},         // 7
    });
}

// The source row behind each shown row, in shown order; this is the list the filter and sort
// expectations are written as.
QList<int> shownSourceRows(const GridModel& m) {
    QList<int> rows;
    for (int r = 0; r < m.shownRowCount(); ++r)
        rows << m.sourceRow(r);
    return rows;
}

} // namespace

class TestGridModel : public QObject {
    Q_OBJECT
private slots:
    void valuesKeepTypesAndNulls();
    void loadFromQuery();
    void autoTypes_data();
    void autoTypes();
    void filter_data();
    void filter();
    void multiColumnSort_data();
    void multiColumnSort();
    void sortText_data();
    void sortText();
    void sortTextOfMarkers_data();
    void sortTextOfMarkers();
    void sortKeepsFilterAndMaps();
    void persistentIndexFollowsSort();
    void footerSums_data();
    void footerSums();
    void sumFollowsEditsAndFilter();
    void manySmallAmountsAddUpExactly();
    void tickEdits();
    void readOnlyFieldsRefuseEdits();
    void appendedRowShownWhenItPasses();
    void displayTexts_data();
    void displayTexts();
    void swappedRowsReplaceTheSet();
    void swappedValuesConverted_data();
    void swappedValuesConverted();
    void hasFields();
    void modelContract();
};

void TestGridModel::valuesKeepTypesAndNulls() {
    GridModel m;
    fill(m);
    // The integer 9 given in fill() comes back as LongLong, so Integer fields hold 64-bit values.
    QCOMPARE(m.value(0, Amount).typeId(), QMetaType::Double);
    QCOMPARE(m.value(0, DateDoc).typeId(), QMetaType::QDate);
    QCOMPARE(m.value(1, Flag).typeId(), QMetaType::Bool);
    QCOMPARE(m.value(0, Num).typeId(), QMetaType::LongLong);
    QVERIFY(m.value(2, Amount).isNull());
    QVERIFY(m.value(3, Name).isNull());
    QVERIFY(m.value(4, Flag).isNull());
    // Field lookup by name ignores case, and an unknown name gives -1.
    QCOMPARE(m.fieldIndex("amount"), int(Amount));
    QCOMPARE(m.fieldIndex("AMOUNT"), int(Amount));
    QCOMPARE(m.fieldIndex("nope"), -1);
    // A row or field out of range reads as null rather than failing.
    QVERIFY(m.value(99, Amount).isNull());
    QVERIFY(m.value(0, 99).isNull());
}

void TestGridModel::loadFromQuery() {
    // A named connection, so it can be removed by name at the end without touching the default
    // connection.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "gridmodel");
    db.setDatabaseName(":memory:");
    QVERIFY(db.open());
    {
        QSqlQuery q(db);
        QVERIFY(q.exec("CREATE TABLE t (NSF varchar(30), NumDoc varchar(20), Sum decimal(18,2), "
                       "DateDoc date, Ch bit)"));
        QVERIFY(q.exec("INSERT INTO t VALUES ('A-1', '00123', 100.00, '2026-01-31', 1)"));
        QVERIFY(q.exec("INSERT INTO t VALUES ('Б-2', '77', 12.34, '2026-02-01', 0)"));
        QVERIFY(q.exec("INSERT INTO t VALUES (NULL, NULL, NULL, NULL, NULL)"));
        QVERIFY(q.exec("SELECT NSF, NumDoc, Sum, DateDoc, Ch FROM t"));
        GridModel m;
        // The type overrides are matched to the fetched column names without regard to case ("sum"
        // sets Sum, "CH" sets Ch); the columns without an override are typed from their values.
        m.loadFromQuery(q, {{"sum", FieldType::Number}, {"CH", FieldType::Boolean}});
        QCOMPARE(m.fieldCount(), 5);
        QCOMPARE(m.sourceRowCount(), 3);
        QCOMPARE(m.fieldName(2), QStringLiteral("Sum"));
        QCOMPARE(m.fieldType(1), FieldType::Text); // numbers in a text field stay texts
        QCOMPARE(m.value(0, 1).toString(), QStringLiteral("00123"));
        QCOMPARE(m.fieldType(2), FieldType::Number);
        QCOMPARE(m.value(0, 2).typeId(), QMetaType::Double);
        QCOMPARE(m.value(0, 2).toDouble(), 100.0);
        QCOMPARE(m.fieldType(3), FieldType::Date);
        QCOMPARE(m.value(1, 3).toDate(), QDate(2026, 2, 1));
        QCOMPARE(m.fieldType(4), FieldType::Boolean);
        QCOMPARE(m.value(0, 4).toBool(), true);
        // The all-NULL row stays null in every field, whatever type each field got.
        for (int f = 0; f < 5; ++f)
            QVERIFY2(m.value(2, f).isNull(), qPrintable(m.fieldName(f)));
    }
    db.close();
    // The handle is dropped first because Qt's removeDatabase() expects no QSqlDatabase or
    // QSqlQuery to be using the connection; the inner block has already destroyed the query and
    // the model.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("gridmodel");
}

void TestGridModel::autoTypes_data() {
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<FieldType>("type");
    // Nulls don't decide the type: one null among integers still gives Integer, and a field of
    // only nulls falls back to Text.
    QTest::newRow("integers") << QVariantList{1, QVariant(), qint64(5)} << FieldType::Integer;
    QTest::newRow("integers and reals") << QVariantList{1, 2.5} << FieldType::Number;
    QTest::newRow("ISO dates") << QVariantList{"2026-01-31", QVariant(), "2025-12-01"}
                               << FieldType::Date;
    QTest::newRow("ISO date-times")
        << QVariantList{"2026-01-31 10:00:00", "2026-01-31"} << FieldType::DateTime;
    // A single value that is not a date turns the whole field into Text.
    QTest::newRow("text among dates") << QVariantList{"2026-01-31", "вчера"} << FieldType::Text;
    QTest::newRow("numeric texts stay texts") << QVariantList{"00123", "45"} << FieldType::Text;
    QTest::newRow("booleans") << QVariantList{true, false} << FieldType::Boolean;
    QTest::newRow("only nulls") << QVariantList{QVariant(), QVariant()} << FieldType::Text;
}

void TestGridModel::autoTypes() {
    QFETCH(QVariantList, values);
    QFETCH(FieldType, type);
    GridModel m;
    // Only names are given, so the model must work out the type from the values passed to
    // setRows().
    m.setFields({"F"});
    QList<QVariantList> rows;
    for (const QVariant& v : values)
        rows << QVariantList{v};
    m.setRows(rows);
    QCOMPARE(m.fieldType(0), type);
    for (int r = 0; r < values.size(); ++r)
        QCOMPARE(m.value(r, 0).isNull(), values.at(r).isNull());
}

void TestGridModel::filter_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("amount is null") << 0 << QList<int>{2};
    // Amount above 10 keeps rows 0 and 3 (10.5 each), 1 (200) and 6 (1000000); the null of row 2
    // is excluded by the isNull check before number() is read.
    QTest::newRow("amount above 10") << 1 << QList<int>{0, 1, 3, 6};
    QTest::newRow("ticked") << 2 << QList<int>{1, 3, 5, 7};
    QTest::newRow("nothing passes") << 3 << QList<int>{};
    // The field is looked up as "NAME" regardless of case, but the text comparison is exact: rows
    // 2 and 7 ("Банан") pass, row 4 ("банан") does not.
    QTest::newRow("by name lookup") << 4 << QList<int>{2, 7};
}

void TestGridModel::filter() {
    QFETCH(int, which);
    QFETCH(QList<int>, rows);
    GridModel m;
    fill(m);
    const QList<GridModel::Predicate> predicates{
        [](const RowView& r) { return r.isNull(Amount); },
        [](const RowView& r) { return !r.isNull(Amount) && r.number(Amount) > 10; },
        [](const RowView& r) { return r.isTrue(Flag); },
        [](const RowView&) { return false; },
        [](const RowView& r) { return r.value("NAME").toString() == QStringLiteral("Банан"); },
    };
    // After setFilter, rowCount() counts only the rows that pass, and so does shownRowCount().
    m.setFilter(predicates.at(which));
    QVERIFY(m.isFiltered());
    QCOMPARE(shownSourceRows(m), rows);
    QCOMPARE(m.rowCount(), rows.size());
    // Clearing the filter shows all eight rows again.
    m.clearFilter();
    QVERIFY(!m.isFiltered());
    QCOMPARE(m.shownRowCount(), 8);
}

void TestGridModel::multiColumnSort_data() {
    QTest::addColumn<QList<SortKey>>("keys");
    QTest::addColumn<QList<int>>("rows");
    const auto asc = Qt::AscendingOrder;
    const auto desc = Qt::DescendingOrder;
    QTest::newRow("no keys: fetched order")
        << QList<SortKey>{} << QList<int>{0, 1, 2, 3, 4, 5, 6, 7};
    // Without case: "абрикос" equals "Абрикос" and "Банан" equals "банан"; equal rows keep
    // their fetched order; the null comes first.
    QTest::newRow("text ascending")
        << QList<SortKey>{{Name, asc}} << QList<int>{3, 1, 5, 2, 4, 7, 0, 6};
    // Descending reverses the key but not the tie order: rows 2, 4, 7 and 1, 5 stay in fetch
    // order, and the null moves to the end. "ёж" sorts after "Яблоко" in both directions.
    QTest::newRow("text descending, null last")
        << QList<SortKey>{{Name, desc}} << QList<int>{6, 0, 2, 4, 7, 1, 5, 3};
    // The second key only orders rows the first key calls equal: among the apricots 5 (5 January)
    // comes before 1 (1 January), among the bananas 7 (4 January) before 2 and 4, which share 2
    // January and keep fetch order.
    QTest::newRow("text then date descending")
        << QList<SortKey>{{Name, asc}, {DateDoc, desc}} << QList<int>{3, 5, 1, 7, 2, 4, 0, 6};
    // The null Amount of row 2 comes first, then -3.25, 0, 7, and rows 0 and 3 with 10.5 each stay
    // in fetch order.
    QTest::newRow("amount ascending, equal amounts stable")
        << QList<SortKey>{{Amount, asc}} << QList<int>{2, 4, 5, 7, 0, 3, 1, 6};
    // The null flag of row 4 comes first, then the unticked rows by amount descending (6, 0, then
    // the null of 2 last), then the ticked rows (200, 10.5, 7, 0).
    QTest::newRow("flag then amount descending")
        << QList<SortKey>{{Flag, asc}, {Amount, desc}} << QList<int>{4, 6, 0, 2, 1, 3, 7, 5};
    QTest::newRow("integer descending")
        << QList<SortKey>{{Num, desc}} << QList<int>{5, 1, 0, 7, 6, 4, 2, 3};
    QTest::newRow("date ascending")
        << QList<SortKey>{{DateDoc, asc}} << QList<int>{3, 6, 1, 2, 4, 0, 7, 5};
}

void TestGridModel::multiColumnSort() {
    QFETCH(QList<SortKey>, keys);
    QFETCH(QList<int>, rows);
    GridModel m;
    fill(m);
    // sortKeys() returns exactly the keys that were set, empty list included.
    m.setSort(keys);
    QCOMPARE(m.sortKeys(), keys);
    QCOMPARE(shownSourceRows(m), rows);
}

void TestGridModel::sortText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QList<SortKey>>("keys");
    // Sort text is a comma-separated list of field names, each optionally followed by ASC or DESC.
    QTest::newRow("two fields") << "Name ASC, DateDoc DESC" << true
                                << QList<SortKey>{{Name, Qt::AscendingOrder},
                                                  {DateDoc, Qt::DescendingOrder}};
    // A field without a direction sorts ascending, and extra blanks after a comma are ignored.
    QTest::newRow("field without direction, double blank")
        << "Flag,  Amount ASC, Num DESC" << true
        << QList<SortKey>{{Flag, Qt::AscendingOrder},
                          {Amount, Qt::AscendingOrder},
                          {Num, Qt::DescendingOrder}};
    QTest::newRow("any case") << "name desc" << true << QList<SortKey>{{Name, Qt::DescendingOrder}};
    QTest::newRow("empty: fetched order") << "" << true << QList<SortKey>{};
    // One bad part rejects the whole text; no key is taken from the valid part.
    QTest::newRow("unknown field") << "Name ASC, Missing DESC" << false << QList<SortKey>{};
    QTest::newRow("bad direction") << "Name UP" << false << QList<SortKey>{};
}

void TestGridModel::sortText() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QList<SortKey>, keys);
    GridModel m;
    fill(m);
    // A sort is set first so that a failed setSortText() can be seen to leave the earlier keys in
    // place.
    const QList<SortKey> before{{Num, Qt::AscendingOrder}};
    m.setSort(before);
    QCOMPARE(m.setSortText(text), ok);
    QCOMPARE(m.sortKeys(), ok ? keys : before);
}

// The text built from the markers, in marking order, and read back by the model.
void TestGridModel::sortTextOfMarkers_data() {
    QTest::addColumn<QList<SortMarking>>("markers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<SortKey>>("keys");
    // No markers give an empty text, which setSortText() accepts as a return to fetch order.
    QTest::newRow("nothing marked") << QList<SortMarking>{} << "" << QList<SortKey>{};
    QTest::newRow("one up") << QList<SortMarking>{{"Name", Qt::AscendingOrder}} << "Name ASC"
                            << QList<SortKey>{{Name, Qt::AscendingOrder}};
    QTest::newRow("name up, then date down")
        << QList<SortMarking>{{"Name", Qt::AscendingOrder}, {"DateDoc", Qt::DescendingOrder}}
        << "Name ASC, DateDoc DESC"
        << QList<SortKey>{{Name, Qt::AscendingOrder}, {DateDoc, Qt::DescendingOrder}};
    QTest::newRow("marking order kept") << QList<SortMarking>{{"Amount", Qt::DescendingOrder},
                                                              {"Num", Qt::AscendingOrder},
                                                              {"Flag", Qt::DescendingOrder}}
                                        << "Amount DESC, Num ASC, Flag DESC"
                                        << QList<SortKey>{{Amount, Qt::DescendingOrder},
                                                          {Num, Qt::AscendingOrder},
                                                          {Flag, Qt::DescendingOrder}};
}

// Round trip: grid::sortText() builds the text from markers by field name, and the model must
// parse it back into the same keys by field index.
void TestGridModel::sortTextOfMarkers() {
    QFETCH(QList<SortMarking>, markers);
    QFETCH(QString, text);
    QFETCH(QList<SortKey>, keys);
    QCOMPARE(grid::sortText(markers), text);
    GridModel m;
    fill(m);
    QVERIFY(m.setSortText(text));
    QCOMPARE(m.sortKeys(), keys);
}

void TestGridModel::sortKeepsFilterAndMaps() {
    GridModel m;
    fill(m);
    m.setFilter([](const RowView& r) {
        return !r.isNull(DateDoc) && r.value(DateDoc).toDate().year() == 2026;
    });
    m.setSort({{DateDoc, Qt::DescendingOrder}});
    // The 2026 filter drops row 3 (null date) and row 6 (2025); the rest sort by date descending,
    // with rows 2 and 4 (both 2 January) in fetch order.
    QCOMPARE(shownSourceRows(m), (QList<int>{5, 7, 0, 2, 4, 1}));
    // shownRow() and sourceRow() must be inverses for every shown row.
    for (int r = 0; r < m.shownRowCount(); ++r)
        QCOMPARE(m.shownRow(m.sourceRow(r)), r);
    QCOMPARE(m.shownRow(3), -1); // filtered out
    QCOMPARE(m.shownRow(6), -1);
    QCOMPARE(m.sourceRow(42), -1);
}

void TestGridModel::persistentIndexFollowsSort() {
    GridModel m;
    fill(m);
    // Row 6 is "ёж" before any sort; the persistent index must keep pointing at it as sorts move
    // it.
    const QPersistentModelIndex held(m.index(6, Amount)); // "ёж"
    m.setSort({{Name, Qt::AscendingOrder}});
    QVERIFY(held.isValid());
    QCOMPARE(m.sourceRow(held.row()), 6);
    QCOMPARE(held.column(), int(Amount));
    // A second sort must update the persistent index again, not only the first.
    m.setSort({{Amount, Qt::AscendingOrder}});
    QCOMPARE(m.sourceRow(held.row()), 6);
}

void TestGridModel::footerSums_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("num");
    QTest::newRow("all rows, nulls skipped") << 0 << 1000224.75 << 129.0;
    // With only ticked rows shown, Amount is 200 + 10.5 + 0 + 7 and Num is 10 + 100 + 4, the null
    // of row 3 skipped.
    QTest::newRow("ticked rows") << 1 << 217.5 << 114.0;
    QTest::newRow("no rows") << 2 << 0.0 << 0.0;
}

void TestGridModel::footerSums() {
    QFETCH(int, which);
    QFETCH(double, amount);
    QFETCH(double, num);
    GridModel m;
    fill(m);
    if (which == 1)
        m.setFilter([](const RowView& r) { return r.isTrue(Flag); });
    if (which == 2)
        m.setFilter([](const RowView&) { return false; });
    QCOMPARE(m.sum(Amount), amount);
    QCOMPARE(m.sum(Num), num);
    // Sums depend on which rows are shown, not on their order.
    m.setSort({{Amount, Qt::DescendingOrder}}); // sorting changes no sum
    QCOMPARE(m.sum(Amount), amount);
}

void TestGridModel::sumFollowsEditsAndFilter() {
    GridModel m;
    fill(m);
    // valuesChanged carries the index of the field whose values changed.
    QSignalSpy changed(&m, &GridModel::valuesChanged);
    QCOMPARE(m.sum(Amount), 1000224.75);
    m.setValue(6, Amount, 0.25);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), int(Amount));
    QCOMPARE(m.sum(Amount), 224.75 + 0.25); // 1 000 000 became 0,25
    m.setValue(2, Amount, QVariant());      // already null: no change, no signal
    QCOMPARE(changed.count(), 1);
    // Not ticked means false or null, so rows 0, 2, 4 and 6 are shown: 10.5 + null + (-3.25) +
    // 0.25.
    m.setFilter([](const RowView& r) { return !r.isTrue(Flag); });
    QCOMPARE(m.sum(Amount), 10.5 - 3.25 + 0.25);
    // Row 1 is ticked and therefore hidden, so its new amount must not reach the shown sum.
    m.setValue(1, Amount, 5.0); // a filtered-out row changes no shown sum
    QCOMPARE(m.sum(Amount), 10.5 - 3.25 + 0.25);
    // Text given to a Number field is converted, with a comma as the decimal mark: "1,75" becomes
    // 1.75.
    m.setValue(4, Amount, "1,75"); // text converted to the field's type
    QCOMPARE(m.value(4, Amount).typeId(), QMetaType::Double);
    QCOMPARE(m.sum(Amount), 10.5 + 1.75 + 0.25);
}

// 100000 amounts of 0.01 must add up to 1000 to ten decimal places, a precision a plain running
// double total of 0.01 can drift from.
void TestGridModel::manySmallAmountsAddUpExactly() {
    GridModel m;
    m.setFields({"Sum"}, {FieldType::Number});
    QList<QVariantList> rows;
    for (int i = 0; i < 100000; ++i)
        rows << QVariantList{0.01};
    m.setRows(rows);
    QCOMPARE(QString::number(m.sum(0), 'f', 10), QStringLiteral("1000.0000000000"));
}

void TestGridModel::tickEdits() {
    GridModel m;
    fill(m);
    // As these tests use the format: the first member allows edits and the second shows the field
    // as a tick (check box, no display text); the fourth member is the display format.
    m.setFieldFormat("flag", {true, true, {}, {}});
    m.setSort({{Flag, Qt::AscendingOrder}});
    const QList<int> order = shownSourceRows(m);
    // shownRow(0) maps source row 0 to its place under the flag sort.
    const int row = m.shownRow(0); // "Яблоко", not ticked
    const QModelIndex tick = m.index(row, Flag);
    QVERIFY(m.flags(tick) & Qt::ItemIsUserCheckable);
    QVERIFY(!(m.flags(tick) & Qt::ItemIsEditable));
    QCOMPARE(m.data(tick, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!m.data(tick, Qt::DisplayRole).isValid());
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    // Ticking through setData writes true into the source row and emits one dataChanged.
    QVERIFY(m.setData(tick, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(m.value(0, Flag).toBool(), true);
    QCOMPARE(m.data(tick, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // One signal covers the whole row, from column 0 to the last column.
    QCOMPARE(changed.count(), 1);
    // The whole row is repainted (a row colour may follow the tick).
    QCOMPARE(changed.first().at(0).toModelIndex().column(), 0);
    QCOMPARE(changed.first().at(1).toModelIndex().column(), m.columnCount() - 1);
    // The edited row keeps its place until the sort is set again.
    QCOMPARE(shownSourceRows(m), order);
    QCOMPARE(m.sum(Amount), 1000224.75);
    QVERIFY(m.setData(tick, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(m.value(0, Flag).toBool(), false);
    // A null tick shows unticked and becomes a value when ticked.
    const QModelIndex nullTick = m.index(m.shownRow(4), Flag);
    QCOMPARE(m.data(nullTick, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(m.setData(nullTick, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(m.value(4, Flag), QVariant(true));
}

void TestGridModel::readOnlyFieldsRefuseEdits() {
    GridModel m;
    fill(m);
    // With edits off, the flag is not checkable and setData on it is refused; Name has no format
    // yet and refuses text edits too.
    m.setFieldFormat("Flag", {false, true, {}, {}});
    const QModelIndex tick = m.index(0, Flag);
    QVERIFY(!(m.flags(tick) & Qt::ItemIsUserCheckable));
    QVERIFY(!m.setData(tick, Qt::Checked, Qt::CheckStateRole));
    QVERIFY(!m.setData(m.index(0, Name), "x"));
    QCOMPARE(m.value(0, Flag).toBool(), false);
    // Turning edits on for Name alone makes its setData succeed.
    m.setFieldFormat("Name", {true, false, {}, {}});
    QVERIFY(m.setData(m.index(0, Name), "Груша"));
    QCOMPARE(m.value(0, Name).toString(), QStringLiteral("Груша"));
}

void TestGridModel::appendedRowShownWhenItPasses() {
    GridModel m;
    fill(m);
    m.setFilter([](const RowView& r) { return r.isTrue(Flag); });
    // The appended row is unticked, so the source row count grows to 9 while the four shown rows
    // stay.
    m.appendRow({"Слива", 1.0, QDate(2026, 3, 1), false, 5});
    QCOMPARE(m.sourceRowCount(), 9);
    QCOMPARE(m.shownRowCount(), 4);
    const int added = m.appendRow({"Вишня", 2.0, QDate(2026, 3, 2), true, 6});
    QCOMPARE(added, 9);
    QCOMPARE(m.shownRowCount(), 5);
    // Without sort keys an appended row that passes the filter is shown last, so shown row 4 is
    // source row 9.
    QCOMPARE(m.sourceRow(4), 9);
    QCOMPARE(m.sum(Amount), 217.5 + 2.0);
}

void TestGridModel::displayTexts_data() {
    // Number texts group thousands with a no-break space and use a comma as the decimal mark.
    const QString nb(QChar(0x00A0));
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // Without a format a Number shows grouped with two decimal places: 1234567.891 gives "1 234
    // 567,89".
    QTest::newRow("amount") << QVariant(1234567.891) << FieldType::Number << QString()
                            << "1" + nb + "234" + nb + "567,89";
    QTest::newRow("negative amount") << QVariant(-1234.5) << FieldType::Number << "#,##0.00"
                                     << "-1" + nb + "234,50";
    // -0.001 rounds to zero at two places and shows with no minus sign.
    QTest::newRow("tiny negative is zero")
        << QVariant(-0.001) << FieldType::Number << QString() << "0,00";
    // "0.000" gives three places and no grouping; the point in a format stands for the decimal
    // mark, which still shows as a comma.
    QTest::newRow("no grouping, three places") << QVariant(1234.5) << FieldType::Number << "0.000"
                                               << "1234,500";
    QTest::newRow("integer") << QVariant(qint64(123456)) << FieldType::Integer << QString()
                             << "123456";
    QTest::newRow("integer grouped") << QVariant(qint64(123456)) << FieldType::Integer << "#,##0"
                                     << "123" + nb + "456";
    // An Integer field takes a decimal format as well: 100 with "#,##0.00" shows "100,00".
    QTest::newRow("integer as amount") << QVariant(qint64(100)) << FieldType::Integer << "#,##0.00"
                                       << "100,00";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 31)) << FieldType::Date << QString()
                          << "31.01.2026";
    QTest::newRow("date own format")
        << QVariant(QDate(2026, 1, 31)) << FieldType::Date << "yyyy-MM-dd"
        << "2026-01-31";
    // A DateTime at midnight shows only its date; any other time adds hh:mm:ss.
    QTest::newRow("midnight shows the date") << QVariant(QDateTime(QDate(2026, 1, 31), QTime(0, 0)))
                                             << FieldType::DateTime << QString() << "31.01.2026";
    QTest::newRow("time shown") << QVariant(QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7)))
                                << FieldType::DateTime << QString() << "31.01.2026 09:05:07";
    // A null shows as an empty text, whatever the field type.
    QTest::newRow("null") << QVariant() << FieldType::Number << QString() << QString();
    QTest::newRow("text") << QVariant(" ИТОГО ") << FieldType::Text << QString() << " ИТОГО ";
}

void TestGridModel::displayTexts() {
    QFETCH(QVariant, value);
    QFETCH(FieldType, type);
    QFETCH(QString, format);
    QFETCH(QString, text);
    GridModel m;
    m.setFields({"F"}, {type});
    m.setRows({{value}});
    m.setFieldFormat("F", {false, false, {}, format});
    // displayText() and the display role must give the same text.
    QCOMPARE(m.displayText(0, 0), text);
    QCOMPARE(m.data(m.index(0, 0)).toString(), text);
}

void TestGridModel::swappedRowsReplaceTheSet() {
    GridModel m;
    fill(m);
    // A sort is set so that swapRows can be seen to clear it.
    m.setSort({{Amount, Qt::AscendingOrder}});
    QCOMPARE(m.sum(Amount), 1000224.75);
    QSignalSpy resets(&m, &QAbstractItemModel::modelReset);
    // Three rows given column by column; the flags column is one short.
    GridModel::ColumnValues values{
        {"Слива", "Вишня", "Груша"},
        {5.5, 20.0, 1.25},
        {QDate(2026, 2, 1), QVariant(), QDate(2026, 2, 3)},
        {true, false},
        {qint64(1), qint64(2), qint64(3)},
    };
    // swapRows replaces every row and emits one modelReset; the given filter applies to the new
    // rows. Amounts 5.5 and 20 pass, 1.25 does not, so the sum is 25.5.
    m.swapRows(values, [](const RowView& r) { return r.number(Amount) > 5; });
    QCOMPARE(resets.count(), 1);
    QCOMPARE(m.sourceRowCount(), 3);
    QVERIFY(m.isFiltered());
    // The swap leaves no sort keys, so the new rows show in the given order.
    QVERIFY(m.sortKeys().isEmpty());
    QCOMPARE(shownSourceRows(m), (QList<int>{0, 1}));
    QCOMPARE(m.value(1, Name).toString(), QStringLiteral("Вишня"));
    // The Flag column has only two values, so the third row's flag is null.
    QVERIFY(m.value(2, Flag).isNull());
    QCOMPARE(m.sum(Amount), 25.5);
    // The rows held before come back whole, for the caller to free.
    QCOMPARE(values.size(), size_t(5));
    QCOMPARE(values[Name].size(), size_t(8));
    QCOMPARE(values[Name][0].toString(), QStringLiteral("Яблоко"));
    QCOMPARE(values[Amount][6].toDouble(), 1000000.0);
    // No values at all: no rows, the fields stay.
    GridModel::ColumnValues none;
    // With no predicate given, the filter is dropped as well.
    m.swapRows(none);
    QCOMPARE(m.sourceRowCount(), 0);
    QCOMPARE(m.fieldCount(), 5);
    QVERIFY(!m.isFiltered());
}

void TestGridModel::swappedValuesConverted_data() {
    QTest::addColumn<FieldType>("type");
    QTest::addColumn<QVariant>("given");
    QTest::addColumn<QVariant>("held");
    QTest::addColumn<bool>("asGiven");
    QTest::newRow("text") << FieldType::Text << QVariant("ООО") << QVariant("ООО") << true;
    // isConverted() is true only when the value already has the field's type; 12 is an int, so a
    // Text field must turn it into "12".
    QTest::newRow("number as text") << FieldType::Text << QVariant(12) << QVariant("12") << false;
    QTest::newRow("integer") << FieldType::Integer << QVariant(qint64(7)) << QVariant(qint64(7))
                             << true;
    // A plain int counts as needing conversion for an Integer field, because it is held as qint64.
    QTest::newRow("int widened") << FieldType::Integer << QVariant(7) << QVariant(qint64(7))
                                 << false;
    QTest::newRow("money") << FieldType::Number << QVariant(1.25) << QVariant(1.25) << true;
    QTest::newRow("money from text")
        << FieldType::Number << QVariant("1,25") << QVariant(1.25) << false;
    QTest::newRow("date") << FieldType::Date << QVariant(QDate(2026, 1, 2))
                          << QVariant(QDate(2026, 1, 2)) << true;
    QTest::newRow("date from text")
        << FieldType::Date << QVariant("2026-01-02") << QVariant(QDate(2026, 1, 2)) << false;
    QTest::newRow("flag") << FieldType::Boolean << QVariant(true) << QVariant(true) << true;
    QTest::newRow("flag from integer")
        << FieldType::Boolean << QVariant(qint64(1)) << QVariant(true) << false;
    QTest::newRow("null") << FieldType::Number << QVariant() << QVariant() << true;
    // A QVariant holding nullptr is held as a plain null, not as a typed value.
    QTest::newRow("typed null") << FieldType::Date << QVariant::fromValue(nullptr) << QVariant()
                                << false;
}

void TestGridModel::swappedValuesConverted() {
    QFETCH(FieldType, type);
    QFETCH(QVariant, given);
    QFETCH(QVariant, held);
    QFETCH(bool, asGiven);
    QCOMPARE(grid::values::isConverted(given, type), asGiven);
    GridModel m;
    m.setFields({"F"}, {type});
    GridModel::ColumnValues values{{given}};
    // swapRows converts values the same way setRows() does; both must give the same held value and
    // type.
    m.swapRows(values);
    QCOMPARE(m.value(0, 0).typeId(), held.typeId());
    QCOMPARE(m.value(0, 0), held);
    // The same as a load of rows gives.
    m.setRows({{given}});
    QCOMPARE(m.value(0, 0).typeId(), held.typeId());
    QCOMPARE(m.value(0, 0), held);
}

void TestGridModel::hasFields() {
    GridModel m;
    fill(m);
    const QStringList names{"Name", "Amount", "DateDoc", "Flag", "Num"};
    const QList<FieldType> types{FieldType::Text, FieldType::Number, FieldType::Date,
                                 FieldType::Boolean, FieldType::Integer};
    QVERIFY(m.hasFields(names, types));
    // Four names and four types don't match a model with five fields.
    QVERIFY(!m.hasFields(names.mid(0, 4), types.mid(0, 4)));
    QStringList otherCase = names;
    otherCase[0] = "NAME";
    // Unlike fieldIndex(), hasFields compares names with case.
    QVERIFY(!m.hasFields(otherCase, types));
    QList<FieldType> otherType = types;
    otherType[4] = FieldType::Number;
    QVERIFY(!m.hasFields(names, otherType));
}

void TestGridModel::modelContract() {
    GridModel m;
    // The tester is attached before filling, so it checks the signals of every later call against
    // the QAbstractItemModel rules.
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    fill(m);
    m.setFieldFormat("Flag", {true, true, {}, {}});
    m.setFilter([](const RowView& r) { return !r.isNull(Name); });
    m.setSort({{Name, Qt::AscendingOrder}, {Amount, Qt::DescendingOrder}});
    // Ticking under both a filter and a sort, then appending and swapping, runs every reset and
    // change path while the tester watches.
    m.setData(m.index(0, Flag), Qt::Checked, Qt::CheckStateRole);
    m.appendRow({"Щавель", 1.0, QDate(2026, 3, 1), false, 5});
    GridModel::ColumnValues values{{"Репа"}, {2.0}, {QDate(2026, 3, 2)}, {true}, {qint64(6)}};
    m.swapRows(values, [](const RowView& r) { return r.isTrue(Flag); });
    m.clearFilter();
    // clear() drops the fields too, so both counts fall to zero.
    m.clear();
    QCOMPARE(m.rowCount(), 0);
    QCOMPARE(m.columnCount(), 0);
}

QTEST_GUILESS_MAIN(TestGridModel)
#include "test_gridmodel.moc"
