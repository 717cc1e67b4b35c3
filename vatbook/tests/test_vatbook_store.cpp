// The list query and the statements of the VAT posting directory on a generated sample
// database (SQLite), opened as MDBConnect.ini opens it: MainDataBase the default database.
#include "data/listquery.h"
#include "data/postingrules.h"
#include "data/provndsstore.h"
#include "db/database.h"
#include "db/dberror.h"
#include "tests/storedposting.h"

#include "lib/referencedata.h"
#include "testing/sampledir.h"

#include <QtTest>

using namespace vatbook;
namespace ref = sampledb::ref;

// Lets addColumn and QFETCH carry an optional id in accountId_data; an empty optional is the
// expected result when the lookup must find no account.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// One name is used to open the sample database in init and to close it in cleanup. If the two
// differed, the named connection would stay registered into the next test function.
const QString kConnection = QStringLiteral("store");

// Builds a Posting from raw values. The analytic codes pass through postingrules::analyticCode,
// and both rate ids start from rateId of an empty string. Tests that need rates set IdNDSDt and
// IdNDSKt afterwards, as insertGivesTheNewRow does. sign goes to PrNDS and note to NumSpr.
Posting posting(QVariant dt, QVariant kt, QVariant audt, QVariant aukt, int sign, int note) {
    Posting p;
    p.idDT = std::move(dt);
    p.idKT = std::move(kt);
    p.AUDT = postingrules::analyticCode(audt);
    p.AUKT = postingrules::analyticCode(aukt);
    p.PrNDS = sign;
    p.NumSpr = note;
    p.IdNDSDt = postingrules::rateId(QString());
    p.IdNDSKt = postingrules::rateId(QString());
    return p;
}

} // namespace

// Runs ListQuery and ProvNdsStore against a sample database. The database is rebuilt for every
// test function, so each check starts from the same three sample postings.
class TestVatbookStore : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void textsAsLines();
    void listWithLabels();
    void listQueryMovesAndLocates();
    void failingOpenLeavesTheQueryClosed();

    void accountKinds();
    void accountId_data();
    void accountId();
    void analytics_data();
    void analytics();
    void permittedPosting_data();
    void permittedPosting();

    void insertGivesTheNewRow();
    void insertStoresNulls();
    void insertFindsItsOwnRowAmongLaterOnes();
    void duplicateIsRecognised();
    void updateAndRemove();
    void injectedTextIsStoredLiterally_data();
    void injectedTextIsStoredLiterally();

private:
    // Reads a posting back through storedPosting. The tests index the result as idDT, idKT, AUDT,
    // AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt, eight values. The list is empty once the id no longer
    // exists.
    QVariantList stored(int id) { return storedPosting(sample_->db(), id); }
    // Counts rows directly in the sample database rather than through the store. This lets a
    // refused insert or update be shown to have left the table as it was.
    int rows() {
        return sample_->scalar(QStringLiteral("SELECT count(*) FROM buh.tbSFProvNDS")).toInt();
    }

    std::unique_ptr<sampledb::SampleDir> sample_;
    std::unique_ptr<ProvNdsStore> store_;
};

// A fresh sample directory per test function, so rows added, changed or removed by one test never
// reach the next.
void TestVatbookStore::init() {
    sample_ = std::make_unique<sampledb::SampleDir>(true);
    store_ = std::make_unique<ProvNdsStore>(sampledb::open(sample_->path(), kConnection, true));
}

// The store is released first because it holds the connection. The named connection is closed
// next, and only then is the directory whose database file it used removed.
void TestVatbookStore::cleanup() {
    store_.reset();
    db::closeConnection(kConnection);
    sample_.reset();
}

// setText splits on both CRLF and LF, and a trailing newline adds no empty line. text() joins the
// lines with LF and ends with LF, so "\r\n" comes back as "\n". Leading spaces and doubled spaces
// inside a line are kept as typed.
void TestVatbookStore::textsAsLines() {
    ListQuery q;
    q.setText(QStringLiteral("SELECT a\r\nFROM t\nORDER BY  a\n"));
    QCOMPARE(q.lines(), (QStringList{"SELECT a", "FROM t", "ORDER BY  a"}));
    QCOMPARE(q.text(), QStringLiteral("SELECT a\nFROM t\nORDER BY  a\n"));
    q.setText(QStringLiteral("x\n ASC"));
    QCOMPARE(q.lines(), (QStringList{"x", " ASC"}));
}

// The directory query must join the label fields the window shows, end its text with an ORDER BY
// on labelDTV, and return the three sample postings.
void TestVatbookStore::listWithLabels() {
    ListQuery q;
    q.setConnection(store_->connection());
    q.setText(ProvNdsStore::listText());
    QVERIFY(q.text().contains(QStringLiteral("\nORDER BY  labelDTV\n")));
    q.open();
    QVERIFY(q.isOpen());
    QCOMPARE(q.recordCount(), 3);
    for (const char* field : {"id1", "idDT", "idKT", "AUDT", "AUKT", "PrNDS", "NumSpr", "IdNDSDt",
                              "IdNDSKt", "labelDTV", "labelKTV", "labelAUDTV", "labelAUKTV"})
        QVERIFY2(q.fieldIndex(QString::fromLatin1(field)) >= 0, field);
    // locate makes the kProvNds10 row current, so the label fields below are read from that
    // posting. Account labels read as code.sub, for example "68.2"; analytic labels are a name, a
    // comma and a number.
    QVERIFY(q.locate(QStringLiteral("id1"), ref::kProvNds10));
    QCOMPARE(q.fieldValue(QStringLiteral("labelDTV")).toString(), QStringLiteral("68.2"));
    QCOMPARE(q.fieldValue(QStringLiteral("labelKTV")).toString(), QStringLiteral("18.1"));
    QCOMPARE(q.fieldValue(QStringLiteral("labelAUDTV")).toString(),
             QStringLiteral("НДС к вычету, 20"));
    QCOMPARE(q.fieldValue(QStringLiteral("labelAUKTV")).toString(),
             QStringLiteral("НДС по ставке 10%, 10"));
    QCOMPARE(q.fieldValue(QStringLiteral("NumSpr")).toInt(), ref::kVatNoteNumber);
}

// Opening makes row 0 current. A next at the last row returns false and does not move, so two
// successful nexts and one failed next leave row 2 current. Field names match regardless of case:
// "ID1" finds id1.
void TestVatbookStore::listQueryMovesAndLocates() {
    ListQuery q;
    q.setConnection(store_->connection());
    q.setText(QStringLiteral("SELECT id1, AUKT FROM buh.dbo.tbSFProvNDS ORDER BY id1"));
    QSignalSpy changes(&q, &ListQuery::dataChanged);
    q.open();
    QCOMPARE(q.currentRow(), 0);
    QVERIFY(q.next());
    QVERIFY(q.next());
    QVERIFY(!q.next());
    QCOMPARE(q.currentRow(), 2);
    QVERIFY(q.prior());
    QCOMPARE(q.fieldValue(QStringLiteral("ID1")).toInt(), 2);
    // Exact text: "20" is found, " 20" and a number of another row are not.
    QVERIFY(q.locate(QStringLiteral("AUKT"), QStringLiteral("20")));
    // With rows ordered by id1, the match on AUKT "20" is the first row, so locate jumps back from
    // row 1 to row 0.
    QCOMPARE(q.currentRow(), 0);
    QVERIFY(!q.locate(QStringLiteral("AUKT"), QStringLiteral(" 20")));
    // A failed locate leaves the current row where it was, so row 0 is still current afterwards.
    QVERIFY(!q.locate(QStringLiteral("id1"), 99));
    QCOMPARE(q.currentRow(), 0);
    // An unknown field name on an open query throws DbError. A closed query instead answers an
    // empty QVariant, as checked at the end.
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.fieldValue(QStringLiteral("nope")));
    QCOMPARE(changes.count(), 5); // open, next, next, prior, locate; the failed moves none
    // After close the query reports empty and has no current row (-1). next is refused, and field
    // reads return an empty QVariant instead of throwing.
    q.close();
    QVERIFY(q.isEmpty());
    QCOMPARE(q.currentRow(), -1);
    QVERIFY(!q.next());
    QCOMPARE(q.fieldValue(QStringLiteral("id1")), QVariant());
}

// A statement that fails to prepare throws from open. The query is left exactly as if it had never
// been opened: not open and no current row.
void TestVatbookStore::failingOpenLeavesTheQueryClosed() {
    ListQuery q;
    q.setConnection(store_->connection());
    q.setText(QStringLiteral("SELECT nope FROM buh.dbo.tbSFProvNDS"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, q.open());
    QVERIFY(!q.isOpen());
    QCOMPARE(q.currentRow(), -1);
}

// accountKinds maps account id to analytic kind. The kind-0 account is read with a default of -1,
// so the check tells a stored 0 apart from a missing key.
void TestVatbookStore::accountKinds() {
    const QHash<int, int> kinds = store_->accountKinds();
    QCOMPARE(kinds.value(ref::kAcc18_1), 4);
    QCOMPARE(kinds.value(ref::kAcc68_2), 5);
    QCOMPARE(kinds.value(ref::kAcc51_1), 2);
    QCOMPARE(kinds.value(ref::kAcc50_1), 3);
    QCOMPARE(kinds.value(ref::kAcc41_1, -1), 0);
}

// Both parts arrive as text. "02" finds 68.2, so the sub-account is matched as a number, not as
// text. 65554 would wrap to 18 in 16 bits, and 4294967297 would wrap to 1 in 32 bits; either wrap
// would find a real account. The rows require no id instead. "1.2" is not a whole number and also
// gives no id.
void TestVatbookStore::accountId_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<std::optional<int>>("id");
    QTest::newRow("18.1") << "18"
                          << "1" << std::optional<int>(ref::kAcc18_1);
    QTest::newRow("sub-account with a zero") << "68"
                                             << "02" << std::optional<int>(ref::kAcc68_2);
    QTest::newRow("unknown sub-account") << "18"
                                         << "7" << std::optional<int>();
    QTest::newRow("code beyond a small integer") << "65554"
                                                 << "1" << std::optional<int>();
    QTest::newRow("sub-account beyond an integer") << "18"
                                                   << "4294967297" << std::optional<int>();
    QTest::newRow("not a number") << "18"
                                  << "1.2" << std::optional<int>();
}

void TestVatbookStore::accountId() {
    QFETCH(QString, code);
    QFETCH(QString, sub);
    QFETCH(std::optional<int>, id);
    QCOMPARE(store_->accountId(code, sub), id);
}

// One row per analytic kind. rates holds rateText for each entry, empty where an entry has no
// rate. hasRate is true as soon as any entry carries a rate: kind 5 has one rated entry out of
// two. Kind 0 yields an empty list.
void TestVatbookStore::analytics_data() {
    QTest::addColumn<int>("account");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("rates");
    QTest::addColumn<bool>("hasRate");
    QTest::newRow("bank (kind 2)")
        << ref::kAcc51_1 << QStringList{"ОАО \"Речной банк\" - BY20RCHB30120000000010000000"}
        << QStringList{"1"} << QStringList{""} << false;
    QTest::newRow("cash (kind 3)") << ref::kAcc50_1 << QStringList{"001, Петрова Анна Ивановна"}
                                   << QStringList{"001"} << QStringList{""} << false;
    QTest::newRow("general with rates (kind 4)")
        << ref::kAcc18_1
        << QStringList{"НДС по ставке 10%, 10", "НДС по ставке 20%, 20", "НДС по ставке 25%, 25"}
        << QStringList{"10", "20", "25"} << QStringList{"2", "3", "4"} << true;
    QTest::newRow("a person without code (kind 5)")
        << ref::kAcc68_2 << QStringList{"Козлов Игорь Сергеевич", "НДС к вычету, 20"}
        << QStringList{"002", "01"} << QStringList{"", "3"} << true;
    QTest::newRow("no analytics (kind 0)")
        << ref::kAcc41_1 << QStringList{} << QStringList{} << QStringList{} << false;
}

void TestVatbookStore::analytics() {
    QFETCH(int, account);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, codes);
    QFETCH(QStringList, rates);
    QFETCH(bool, hasRate);
    // The kind passed in is read from accountKinds for the same account, which is how the window
    // pairs them.
    const AnalyticList list = store_->analytics(store_->accountKinds().value(account), account);
    QStringList gotLabels, gotCodes, gotRates;
    for (int i = 0; i < list.size(); ++i) {
        gotLabels << list.rows()[i].label;
        gotCodes << list.rows()[i].kod.toString();
        gotRates << list.rateText(i);
    }
    QCOMPARE(gotLabels, labels);
    QCOMPARE(gotCodes, codes);
    QCOMPARE(gotRates, rates);
    QCOMPARE(list.hasRate(), hasRate);
    // indexOfCode ignores trailing spaces. Each code with two spaces appended still finds its own
    // row, and an absent code gives -1.
    for (int i = 0; i < codes.size(); ++i)
        QCOMPARE(list.indexOfCode(codes[i] + QStringLiteral("  ")), i);
    QCOMPARE(list.indexOfCode(QStringLiteral("none")), -1);
}

// Direction matters: 68.2 to 18.1 is permitted, but 18.1 to 68.2 is not in the list. An account id
// of -1 is answered NotListed rather than raising an error.
void TestVatbookStore::permittedPosting_data() {
    QTest::addColumn<int>("debit");
    QTest::addColumn<int>("credit");
    QTest::addColumn<int>("permission");
    QTest::newRow("permitted") << ref::kAcc68_2 << ref::kAcc18_1 << int(Permission::Permitted);
    QTest::newRow("blocked") << ref::kAcc68_2 << ref::kAcc18_9 << int(Permission::Blocked);
    QTest::newRow("not listed") << ref::kAcc18_1 << ref::kAcc68_2 << int(Permission::NotListed);
    QTest::newRow("no account") << -1 << ref::kAcc18_1 << int(Permission::NotListed);
}

void TestVatbookStore::permittedPosting() {
    QFETCH(int, debit);
    QFETCH(int, credit);
    QFETCH(int, permission);
    // The enum is compared as int because the data rows carry it as int.
    QCOMPARE(int(store_->permittedPosting(debit, credit)), permission);
}

// insert returns the id of the new row, which must lie above kProvNdsServices. All eight stored
// columns are then checked, including both explicitly set rate ids.
void TestVatbookStore::insertGivesTheNewRow() {
    Posting p =
        posting(ref::kAcc68_2, ref::kAcc18_1, QStringLiteral("01"), QStringLiteral("25"), 3, 905);
    p.IdNDSDt = ref::kNds20;
    p.IdNDSKt = ref::kNds25;
    const int id = store_->insert(p);
    QVERIFY(id > ref::kProvNdsServices);
    const QVariantList v = stored(id);
    QCOMPARE(v.size(), 8);
    QCOMPARE(v[0].toInt(), ref::kAcc68_2);
    QCOMPARE(v[1].toInt(), ref::kAcc18_1);
    QCOMPARE(v[2].toString(), QStringLiteral("01"));
    QCOMPARE(v[3].toString(), QStringLiteral("25"));
    QCOMPARE(v[4].toInt(), 3);
    QCOMPARE(v[5].toInt(), 905);
    QCOMPARE(v[6].toInt(), ref::kNds20);
    QCOMPARE(v[7].toInt(), ref::kNds25);
}

// accountId(-1), a null QVariant and the text "NULL" for AUKT all end up as NULL in the table. So
// do the two rate ids built from empty text. PrNDS and NumSpr keep their numbers and are not
// checked.
void TestVatbookStore::insertStoresNulls() {
    const int id = store_->insert(posting(postingrules::accountId(-1), postingrules::accountId(-1),
                                          QVariant(), QStringLiteral("NULL"), 0, 7));
    const QVariantList v = stored(id);
    QCOMPARE(v.size(), 8);
    for (int i : {0, 1, 2, 3, 6, 7})
        QVERIFY2(v[i].isNull(), qPrintable(QString::number(i)));
}

// Rows that others added after this user's posting are not taken for it.
void TestVatbookStore::insertFindsItsOwnRowAmongLaterOnes() {
    // Row 50 stands for another user's posting with different values. It has the highest id when
    // this user's insert runs.
    sample_->exec(QStringLiteral(
        "INSERT INTO buh.tbSFProvNDS (id1, idDT, idKT, PrNDS, NumSpr) VALUES (50, 13, 14, 0, 1)"));
    const int id = store_->insert(
        posting(ref::kAcc68_2, ref::kAcc18_2, QStringLiteral("01"), QStringLiteral("10"), 1, 901));
    QVERIFY(id > 50);
    QCOMPARE(stored(id).value(3).toString(), QStringLiteral("10"));
    // The statement picks the newest row with its values, not the newest row of the table.
    sample_->exec(QStringLiteral("UPDATE buh.tbSFProvNDS SET id1 = 1000 WHERE id1 = 50"));
    // After row 50 is renamed to 1000, the newest id in the table belongs to the foreign row. The
    // returned id must differ from 1000 and carry AUKT "25", which shows that the row is found by
    // the posting's own values.
    const int second = store_->insert(
        posting(ref::kAcc68_2, ref::kAcc18_2, QStringLiteral("01"), QStringLiteral("25"), 3, 901));
    QVERIFY(second != 1000);
    QCOMPARE(stored(second).value(3).toString(), QStringLiteral("25"));
}

// These values repeat an existing sample posting, so the database refuses the insert.
// postingrules::isDuplicate must classify that error, and the row count must not change.
void TestVatbookStore::duplicateIsRecognised() {
    const int before = rows();
    try {
        store_->insert(posting(ref::kAcc68_2, ref::kAcc18_1, QStringLiteral("01"),
                               QStringLiteral("20"), 2, 950));
        QFAIL("the duplicate was stored");
    } catch (const db::DbError& e) {
        QVERIFY2(postingrules::isDuplicate(e), qPrintable(e.message()));
    }
    QCOMPARE(rows(), before);
}

// update rewrites every column of the row with this id. A null AUDT is stored as NULL, and the new
// PrNDS and NumSpr replace the old ones.
void TestVatbookStore::updateAndRemove() {
    store_->update(ref::kProvNds10,
                   posting(ref::kAcc68_2, ref::kAcc18_2, QVariant(), QStringLiteral("25"), 3, 910));
    const QVariantList v = stored(ref::kProvNds10);
    QCOMPARE(v.size(), 8);
    QCOMPARE(v[1].toInt(), ref::kAcc18_2);
    QVERIFY(v[2].isNull());
    QCOMPARE(v[3].toString(), QStringLiteral("25"));
    QCOMPARE(v[4].toInt(), 3);
    QCOMPARE(v[5].toInt(), 910);
    // Changing a posting into another one's values is a duplicate.
    try {
        store_->update(ref::kProvNds10, posting(ref::kAcc68_2, ref::kAcc18_1, QStringLiteral("01"),
                                                QStringLiteral("20"), 2, 900));
        QFAIL("the duplicate was stored");
    } catch (const db::DbError& e) {
        QVERIFY(postingrules::isDuplicate(e));
    }
    // remove deletes by id. Three sample rows drop to two, and reading the removed id gives an
    // empty list.
    store_->remove(ref::kProvNds10);
    QCOMPARE(rows(), 2);
    QVERIFY(stored(ref::kProvNds10).isEmpty());
}

// Every value is bound: text that would end a literal and add a statement is stored as text.
void TestVatbookStore::injectedTextIsStoredLiterally_data() {
    // Each value is a piece of statement syntax. ":AUDT" would be read as a placeholder if it were
    // spliced into the statement text.
    QTest::addColumn<QString>("code");
    QTest::newRow("a quote") << "O'Brien";
    QTest::newRow("a statement after a quote") << "x'); DELETE FROM tbSFProvNDS; --";
    QTest::newRow("a doubled quote") << "''";
    QTest::newRow("a parameter's name") << ":AUDT";
}

// Each text is stored once as AUDT by insert and once as AUKT by update. The row count must rise
// by exactly one, and both read-backs must equal the input character for character.
void TestVatbookStore::injectedTextIsStoredLiterally() {
    QFETCH(QString, code);
    const int before = rows();
    const int id =
        store_->insert(posting(ref::kAcc68_2, ref::kAcc18_2, code, QStringLiteral("25"), 3, 901));
    QCOMPARE(rows(), before + 1);
    QCOMPARE(stored(id).value(2).toString(), code);
    store_->update(id, posting(ref::kAcc68_2, ref::kAcc18_2, QStringLiteral("01"), code, 0, 901));
    QCOMPARE(stored(id).value(3).toString(), code);
    QCOMPARE(rows(), before + 1);
}

QTEST_GUILESS_MAIN(TestVatbookStore)
#include "test_vatbook_store.moc"
