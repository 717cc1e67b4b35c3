// The rules of the window's marking pair and of the search's hits, without a screen.
#include "window/logic/markingpair.h"
#include "window/logic/partnerhits.h"

#include <QTest>

using namespace quillon;

// Checks the marking pair's decision and the hit list's navigation as plain functions, without any
// widget.
class TestServiceRules : public QObject {
    Q_OBJECT

private slots:
    void markingStep_data();
    void markingStep();
    void hitsStopAtTheirEnds();
    void noHitsShowNothing();
};

void TestServiceRules::markingStep_data() {
    // Inputs: which box changed, both boxes' states, whether a formation ran and the filter item.
    // Outputs: whether a step runs, the tick it sets and whether the other box stays checked.
    QTest::addColumn<bool>("markAll"); // the box that changed; else "отменить все"
    QTest::addColumn<bool>("ownChecked");
    QTest::addColumn<bool>("otherChecked");
    QTest::addColumn<bool>("formed");
    QTest::addColumn<int>("filterItem");
    QTest::addColumn<bool>("acts");
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("otherAfter");
    // Checked: its own tick, the other box unchecked.
    QTest::newRow("пометить все checked")
        << true << true << false << true << 1 << true << true << false;
    QTest::newRow("отменить все checked")
        << false << true << false << true << 2 << true << false << false;
    // Unchecked while the other is checked: the other's tick, the other stays checked.
    QTest::newRow("пометить все unchecked, other checked")
        << true << false << true << true << 2 << true << false << true;
    QTest::newRow("отменить все unchecked, other checked")
        << false << false << true << true << 1 << true << true << true;
    // Both boxes unchecked, all documents (item 0) or no formation yet: no step.
    QTest::newRow("both unchecked")
        << true << false << false << true << 1 << false << false << false;
    QTest::newRow("before the first formation")
        << true << true << false << false << 1 << false << false << false;
    QTest::newRow("все документы") << true << true << false << true << 0 << false << false << false;
}

void TestServiceRules::markingStep() {
    QFETCH(bool, markAll);
    QFETCH(bool, ownChecked);
    QFETCH(bool, otherChecked);
    QFETCH(bool, formed);
    QFETCH(int, filterItem);
    QFETCH(bool, acts);
    QFETCH(bool, tick);
    QFETCH(bool, otherAfter);
    const std::optional<MarkingStep> step =
        quillon::markingStep(markAll, ownChecked, otherChecked, formed, filterItem);
    // An empty optional means the click runs no statement.
    QCOMPARE(step.has_value(), acts);
    if (!step)
        return;
    // Steps are produced only for items 1 and 2. Item 1 maps to the matches and item 2 to the
    // differences.
    QCOMPARE(step->filter, filterItem == 1 ? ResultFilter::Matches : ResultFilter::Differences);
    QCOMPARE(step->tick, tick);
    QCOMPARE(step->otherChecked, otherAfter);
}

void TestServiceRules::hitsStopAtTheirEnds() {
    PartnerHits hits;
    // Assigning hits shows the first, key 7.
    hits.assign({{7, "А"}, {3, "Б"}, {9, "В"}});
    QCOMPARE(hits.idPredpr(), QVariant(7));
    QVERIFY(!hits.hasPrior());
    // At the first hit prior() returns false. At the last, next() returns false and the position
    // stays, so the key is still 9.
    QVERIFY(!hits.prior());
    QCOMPARE(hits.namePredpr(), QString("А"));
    QVERIFY(hits.next());
    QVERIFY(hits.next());
    QCOMPARE(hits.namePredpr(), QString("В"));
    QVERIFY(!hits.hasNext());
    QVERIFY(!hits.next());
    QCOMPARE(hits.idPredpr(), QVariant(9));
    QVERIFY(hits.prior());
    QCOMPARE(hits.idPredpr(), QVariant(3));
    // A new search shows its first hit.
    hits.assign({{5, "Г"}});
    QCOMPARE(hits.idPredpr(), QVariant(5));
    QVERIFY(!hits.hasPrior() && !hits.hasNext());
}

void TestServiceRules::noHitsShowNothing() {
    PartnerHits hits;
    // With no hits, before any assign or after an empty one, the key is null, the name is empty
    // and neither direction moves.
    QVERIFY(hits.idPredpr().isNull());
    hits.assign({{7, "А"}});
    hits.assign({});
    QCOMPARE(hits.count(), 0);
    QVERIFY(hits.idPredpr().isNull());
    QVERIFY(hits.namePredpr().isEmpty());
    QVERIFY(!hits.next() && !hits.prior());
}

QTEST_GUILESS_MAIN(TestServiceRules)
#include "tst_servicerules.moc"
