// The directory's statements and rules on a generated sample database (SQLite).
#include "data/accounts.h"
#include "data/pairstore.h"
#include "data/sorting.h"
#include "tests/sampledir.h"

#include "db/database.h"
#include "lib/referencedata.h"

#include <QThread>
#include <QtTest>
#include <atomic>
#include <barrier>

using namespace pairbook;
namespace ref = sampledb::ref;

// Each test runs on a fresh sample folder made in init, with a PairStore on the connection named
// store; tests change the sample's tables directly and then check what the store reads or wrote.
class TestPairbookData : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void accountText_data();
    void accountText();
    void accountListLookups();

    void accountsOpenForPostings();
    void pairsInListOrder();
    void pairWithRemovedAccount();

    void insertAddsOnlyNewTriples_data();
    void insertAddsOnlyNewTriples();
    void updateRefusesExistingTriple_data();
    void updateRefusesExistingTriple();
    void removeDeletesOneRow();
    void concurrentInsertsGiveNoDuplicate();

    void sortText_data();
    void sortText();

private:
    std::unique_ptr<SampleDir> sample_;
    std::unique_ptr<PairStore> store_;
};

void TestPairbookData::init() {
    sample_ = std::make_unique<SampleDir>();
    store_ = std::make_unique<PairStore>(sampledb::open(sample_->path(), QStringLiteral("store")));
}

void TestPairbookData::cleanup() {
    // The store holds a handle on the store connection, so it is released before the connection is
    // closed by name, and the sample folder goes last.
    store_.reset();
    db::closeConnection(QStringLiteral("store"));
    sample_.reset();
}

void TestPairbookData::accountText_data() {
    QTest::addColumn<QVariant>("kod");
    QTest::addColumn<QVariant>("sub");
    QTest::addColumn<QString>("text");
    // The text is the account code, a point and the sub-account code; a sub-account of 0 still
    // prints, while a null in either part gives an empty text.
    QTest::newRow("account and sub-account") << QVariant(90) << QVariant(1) << "90.1";
    QTest::newRow("two-digit sub-account") << QVariant(41) << QVariant(10) << "41.10";
    QTest::newRow("sub-account zero") << QVariant(1) << QVariant(0) << "1.0";
    QTest::newRow("account gone") << QVariant() << QVariant() << "";
    QTest::newRow("sub-account missing") << QVariant(60) << QVariant() << "";
}

void TestPairbookData::accountText() {
    QFETCH(QVariant, kod);
    QFETCH(QVariant, sub);
    QFETCH(QString, text);
    QCOMPARE(pairbook::accountText(kod, sub), text);
}

void TestPairbookData::accountListLookups() {
    // Entries keep the order given: texts() follows the constructor's list, and indexOfId returns
    // a position in it, not an id.
    const AccountList list({{7, 41, 1}, {9, 41, 11}, {3, 60, 1}});
    QCOMPARE(list.texts(), QStringList({"41.1", "41.11", "60.1"}));
    QCOMPARE(list.indexOfId(9), 1);
    QCOMPARE(list.indexOfId(QVariant()), -1);
    QCOMPARE(list.indexOfId(4), -1);
    // Only the whole text names an entry.
    QCOMPARE(list.indexOfText("41.1"), 0);
    QCOMPARE(list.indexOfText("41.11"), 1);
    // 41 is the start of both 41.1 and 41.11 yet matches neither.
    QCOMPARE(list.indexOfText("41"), -1);
    QCOMPARE(list.indexOfText("41.1 "), -1);
    QCOMPARE(list.indexOfText(""), -1);
}

void TestPairbookData::accountsOpenForPostings() {
    const AccountList list(store_->accounts());
    const QStringList texts = list.texts();
    // Blocked accounts and those of logic sign 21 are not offered.
    QVERIFY(!texts.contains("18.9"));
    QVERIFY(!texts.contains("99.1"));
    QCOMPARE(list.size(), 14);
    QCOMPARE(texts.first(), QString("18.1"));
    // An account left out of the list cannot be found by id either.
    QCOMPARE(list.indexOfId(ref::kAcc18_9), -1);
    // Ordered by account, then sub-account, as numbers.
    for (int i = 1; i < list.size(); ++i) {
        const Account& a = list.at(i - 1);
        const Account& b = list.at(i);
        // Comparing the integer fields checks numeric order, under which a sub-account 2 precedes
        // 10.
        QVERIFY(a.kodSchet < b.kodSchet ||
                (a.kodSchet == b.kodSchet && a.kodSubSchet < b.kodSubSchet));
    }
    QCOMPARE(list.at(list.indexOfId(ref::kAcc90_1)).kodSubSchet, 1);
}

void TestPairbookData::pairsInListOrder() {
    // Adds the VAT twin of the goods row 41.1/60.1, giving nine rows with the sample's eight.
    sample_->exec(QStringLiteral("INSERT INTO tbSFSverka (idSchetSubSchetDT, idSchetSubSchetKT, "
                                 "Prizn) VALUES (%1, %2, 1)")
                      .arg(ref::kAcc41_1)
                      .arg(ref::kAcc60_1));
    const QList<PairRow> rows = store_->pairs();
    QCOMPARE(rows.size(), 9);
    QStringList shown;
    for (const PairRow& r : rows)
        shown << QStringLiteral("%1 %2 %3").arg(r.dt(), r.kt(), r.priznak());
    // Expected order: by debit, then by credit, and for the same pair goods before VAT.
    QCOMPARE(shown, QStringList({"18.1 60.1 НДС", "18.2 60.1 НДС", "41.1 60.1 Товар",
                                 "41.1 60.1 НДС", "41.3 60.1 Товар", "44.1 60.1 Товар",
                                 "60.1 18.1 НДС", "60.1 41.1 Товар", "60.1 41.3 Товар"}));
    // Index 2 is the goods row 41.1/60.1 of the list above; its ids and codes are checked field by
    // field.
    const PairRow& goods = rows.at(2);
    QCOMPARE(goods.id, ref::kPairGoods);
    QCOMPARE(goods.dtId.toInt(), ref::kAcc41_1);
    QCOMPARE(goods.ktId.toInt(), ref::kAcc60_1);
    QCOMPARE(goods.prizn, false);
    QCOMPARE(goods.kodSchetDT.toInt(), 41);
    QCOMPARE(goods.kodSubSchetDT.toInt(), 1);
}

void TestPairbookData::pairWithRemovedAccount() {
    // The account is deleted from the chart in MainDataBase only; the pair rows that use it stay
    // in tbSFSverka.
    sample_->exec(QStringLiteral("DELETE FROM MainDataBase.tbSprSchet WHERE idSchetSubSchet=%1")
                      .arg(ref::kAcc41_3));
    const QList<PairRow> rows = store_->pairs();
    // Still eight: a pair is listed even when one of its accounts is gone.
    QCOMPARE(rows.size(), 8);
    // The missing account sorts first and shows empty; its id is kept.
    const PairRow& tare = rows.first();
    QCOMPARE(tare.id, ref::kPairTare);
    QCOMPARE(tare.dt(), QString());
    QVERIFY(tare.kodSchetDT.isNull());
    QCOMPARE(tare.dtId.toInt(), ref::kAcc41_3);
    QCOMPARE(tare.kt(), QString("60.1"));
    // kPairReturnTare holds the removed account as credit, so there kt is the empty text and dt
    // shows.
    const auto it = std::find_if(rows.begin(), rows.end(),
                                 [](const PairRow& r) { return r.id == ref::kPairReturnTare; });
    QVERIFY(it != rows.end());
    QCOMPARE(it->kt(), QString());
    QCOMPARE(it->dt(), QString("60.1"));
}

void TestPairbookData::insertAddsOnlyNewTriples_data() {
    QTest::addColumn<int>("dt");
    QTest::addColumn<int>("kt");
    QTest::addColumn<int>("prizn");
    QTest::addColumn<int>("added");
    // added is the expected growth of the table, 0 or 1; the sign and the direction are part of
    // the triple, so the same accounts with the other sign or swapped sides are new.
    QTest::newRow("new pair") << ref::kAcc90_2 << ref::kAcc68_2 << 1 << 1;
    QTest::newRow("existing triple") << ref::kAcc41_1 << ref::kAcc60_1 << 0 << 0;
    QTest::newRow("existing pair, other sign") << ref::kAcc41_1 << ref::kAcc60_1 << 1 << 1;
    QTest::newRow("reversed pair") << ref::kAcc60_1 << ref::kAcc44_1 << 0 << 1;
}

void TestPairbookData::insertAddsOnlyNewTriples() {
    QFETCH(int, dt);
    QFETCH(int, kt);
    QFETCH(int, prizn);
    QFETCH(int, added);
    const int before = sample_->pairCount();
    store_->insert(dt, kt, prizn);
    QCOMPARE(sample_->pairCount(), before + added);
    // Exactly one row holds the triple whether it was added or was there already.
    QCOMPARE(sample_->tripleCount(dt, kt, prizn), 1);
    // A second insert of the same triple never adds.
    store_->insert(dt, kt, prizn);
    QCOMPARE(sample_->pairCount(), before + added);
}

void TestPairbookData::updateRefusesExistingTriple_data() {
    QTest::addColumn<int>("dt");
    QTest::addColumn<int>("kt");
    QTest::addColumn<int>("prizn");
    QTest::addColumn<bool>("written");
    // The row edited is kPairGoods: 41.1 / 60.1, goods.
    QTest::newRow("new triple") << ref::kAcc41_2 << ref::kAcc60_1 << 0 << true;
    QTest::newRow("sign only") << ref::kAcc41_1 << ref::kAcc60_1 << 1 << true;
    QTest::newRow("triple of another row") << ref::kAcc41_3 << ref::kAcc60_1 << 0 << false;
    // Writing a row's own triple back counts as an existing triple and leaves the row as it was.
    QTest::newRow("unchanged") << ref::kAcc41_1 << ref::kAcc60_1 << 0 << false;
}

void TestPairbookData::updateRefusesExistingTriple() {
    QFETCH(int, dt);
    QFETCH(int, kt);
    QFETCH(int, prizn);
    QFETCH(bool, written);
    const int before = sample_->pairCount();
    store_->update(ref::kPairGoods, dt, kt, prizn);
    // An update never adds or removes rows, whether written or refused.
    QCOMPARE(sample_->pairCount(), before);
    const QString row = QStringLiteral("SELECT %1 FROM tbSFSverka WHERE idSFSverka=%2");
    const QList<int> stored{
        sample_->scalar(row.arg("idSchetSubSchetDT").arg(ref::kPairGoods)).toInt(),
        sample_->scalar(row.arg("idSchetSubSchetKT").arg(ref::kPairGoods)).toInt(),
        sample_->scalar(row.arg("Prizn").arg(ref::kPairGoods)).toInt()};
    const QList<int> expected =
        written ? QList<int>{dt, kt, prizn} : QList<int>{ref::kAcc41_1, ref::kAcc60_1, 0};
    QCOMPARE(stored, expected);
    // In every case exactly one row holds the triple: the edited row or the other row that already
    // had it.
    QCOMPARE(sample_->tripleCount(dt, kt, prizn), 1);
}

void TestPairbookData::removeDeletesOneRow() {
    store_->remove(ref::kPairTare);
    // The sample's eight rows less the one deleted.
    QCOMPARE(sample_->pairCount(), 7);
    QCOMPARE(sample_->tripleCount(ref::kAcc41_3, ref::kAcc60_1, 0), 0);
    // A row that is gone already is no failure.
    store_->remove(ref::kPairTare);
    QCOMPARE(sample_->pairCount(), 7);
}

// Two editors adding the same pairs at the same moment, each on its own connection: the test
// and the write of one insert must not let the other slip in between.
void TestPairbookData::concurrentInsertsGiveNoDuplicate() {
    // Both editors insert the same 150 triples in the same order; debit ids from 1000 up keep them
    // apart in the final count.
    constexpr int kTriples = 150;
    std::atomic<int> failures{0};
    // Both editors start each insert together, so that their tests meet.
    std::barrier together(2);
    auto editor = [&](int n) {
        const QString name = QStringLiteral("editor%1").arg(n);
        {
            // Each thread opens its own named connection; the store lives in an inner block so its
            // handle is gone before the connection is closed.
            PairStore store(sampledb::open(sample_->path(), name));
            for (int i = 0; i < kTriples; ++i) {
                // With two participants the barrier releases both threads only when each has
                // arrived, so both must call it the same number of times, 150 here.
                together.arrive_and_wait();
                try {
                    store.insert(1000 + i, 2000 + i, i % 2);
                } catch (...) {
                    ++failures;
                }
            }
        }
        db::closeConnection(name);
    };
    QThread* a = QThread::create(editor, 1);
    QThread* b = QThread::create(editor, 2);
    a->start();
    b->start();
    // Waits at most two minutes for each editor; a timeout fails the test.
    QVERIFY(a->wait(120000));
    QVERIFY(b->wait(120000));
    delete a;
    delete b;
    QCOMPARE(failures.load(), 0);
    // Every triple is stored once: 150 rows, no more.
    QCOMPARE(
        sample_->scalar("SELECT count(*) FROM tbSFSverka WHERE idSchetSubSchetDT >= 1000").toInt(),
        kTriples);
    // Counts groups of equal triples over the whole table; no triple may appear twice.
    QCOMPARE(sample_
                 ->scalar("SELECT count(*) FROM (SELECT 1 FROM tbSFSverka GROUP BY "
                          "idSchetSubSchetDT, idSchetSubSchetKT, Prizn HAVING count(*) > 1)")
                 .toInt(),
             0);
}

void TestPairbookData::sortText_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QList<bool>>("ascending");
    QTest::addColumn<QString>("text");
    // The double space comes from the replacement text for DT, and the direction lands after the
    // sub-account field only.
    QTest::newRow("DT up, sign down") << QStringList{"DT", "Priznak"} << QList<bool>{true, false}
                                      << "kodSchetDT,  kodSubSchetDT ASC, prizn DESC";
    QTest::newRow("DT down: the account stays ascending")
        << QStringList{"DT"} << QList<bool>{false} << "kodSchetDT,  kodSubSchetDT DESC";
    // Columns keep the order in which they were marked.
    QTest::newRow("KT then DT, marking order kept")
        << QStringList{"KT", "DT"} << QList<bool>{false, true}
        << "kodSchetKT,  kodSubSchetKT DESC, kodSchetDT,  kodSubSchetDT ASC";
    QTest::newRow("sign only") << QStringList{"Priznak"} << QList<bool>{true} << "prizn ASC";
    QTest::newRow("no marks") << QStringList{} << QList<bool>{} << "";
}

void TestPairbookData::sortText() {
    QFETCH(QStringList, fields);
    QFETCH(QList<bool>, ascending);
    QFETCH(QString, text);
    QList<grid::SortMarking> markers;
    // Pairs each field with its direction by position, so fields and ascending must be of equal
    // length.
    for (int i = 0; i < fields.size(); ++i)
        markers << grid::SortMarking{fields.at(i),
                                     ascending.at(i) ? Qt::AscendingOrder : Qt::DescendingOrder};
    QCOMPARE(pairbook::sortText(markers), text);
}

// A core application suffices: these tests create no widgets.
QTEST_GUILESS_MAIN(TestPairbookData)
#include "test_pairbook_data.moc"
