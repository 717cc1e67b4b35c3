// The result query: its columns and order, the filters of the window, and a second
// formation replacing the first.
#include "engine/tests/enginefixture.h"
#include "engine/tests/testhelpers.h"

#include "engine/resultfilter.h"
#include "engine/sqlitememory.h"

#include <QtTest>

using quillon::ResultFilter;

class TestResult : public QObject {
    Q_OBJECT

private slots:
    void filter_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QVariant>("rasBezNds");
        QTest::addColumn<QVariant>("rasNds");
        QTest::addColumn<bool>("passes");
        const QVariant none;
        // ResultFilter(filter) casts the integer straight to the enum; the row names pair 0, 1 and
        // 2 with all, matches and differences.
        QTest::newRow("all: difference") << 0 << QVariant(5.0) << none << true;
        QTest::newRow("matches: none") << 1 << none << none << true;
        QTest::newRow("matches: amount differs") << 1 << QVariant(5.0) << none << false;
        QTest::newRow("matches: VAT differs") << 1 << none << QVariant(-1.5) << false;
        // For matches a stored 0.0 is not null and fails, while the differences rows below treat
        // zeros as no difference, so the two filters do not split zeros between them.
        QTest::newRow("matches: a stored zero is not empty") << 1 << QVariant(0.0) << none << false;
        QTest::newRow("differences: none") << 2 << none << none << false;
        QTest::newRow("differences: amount") << 2 << QVariant(0.01) << none << true;
        QTest::newRow("differences: VAT") << 2 << none << QVariant(-0.01) << true;
        QTest::newRow("differences: zeros are none")
            << 2 << QVariant(0.0) << QVariant(0.0) << false;
        // A difference arriving as text still counts, so the filter reads a number from a string
        // value.
        QTest::newRow("differences: text from the server")
            << 2 << QVariant("12.50") << none << true;
    }
    void filter() {
        QFETCH(int, filter);
        QFETCH(QVariant, rasBezNds);
        QFETCH(QVariant, rasNds);
        QFETCH(bool, passes);
        QCOMPARE(quillon::passesFilter(ResultFilter(filter), rasBezNds, rasNds), passes);
    }

    void filterNames() {
        QCOMPARE(quillon::resultFilterFromName("all"), std::optional(ResultFilter::All));
        QCOMPARE(quillon::resultFilterFromName("matches"), std::optional(ResultFilter::Matches));
        QCOMPARE(quillon::resultFilterFromName("differences"),
                 std::optional(ResultFilter::Differences));
        // Names are matched case-sensitively: "Matches" gives an empty optional.
        QVERIFY(!quillon::resultFilterFromName("Matches"));
    }

    // Columns in the order of the grid's query; partner name, then the number by length,
    // then the matched row before the invoice-only and the document-only ones.
    void columnsAndOrder() {
        EngineFixture f;
        f.goods(102, "10", EngineFixture::day(3), 100, 20); // Гродненский молочный двор
        f.goods(102, "9", EngineFixture::day(3), 100, 20);
        f.invoice(102, 1, "10", EngineFixture::day(3), 100, 20);
        // This second invoice of number 10 has another day and stays invoice-only; partner 101's
        // pair also differs in day and splits into invoice-only and document-only rows.
        f.invoice(102, 2, "10", EngineFixture::day(4), 70, 14);
        f.goods(101, "11", EngineFixture::day(5), 100, 20); // Альфа-Трейд
        f.invoice(101, 3, "11", EngineFixture::day(6), 100, 20);
        f.form();
        const quillon::ResultSet set = f.engine().fetchResult();
        QCOMPARE(set.columns, QStringList({"Id1",          "ch",
                                           "NSF",          "NamePredpr",
                                           "UNN",          "NumDoc",
                                           "DateDoc",      "SumBezNDSsf",
                                           "SumBezNDS",    "SumNDSsf",
                                           "SumNDS",       "SumSNDSsf",
                                           "SumSNDS",      "RasBezNDS",
                                           "RasNDS",       "chColor",
                                           "NamePredprOb", "Seria",
                                           "SeriaSf",      "Tara",
                                           "invoice",      "dateTransaction"}));
        QStringList order;
        const int name = set.column("NamePredpr"), number = set.column("NumDoc"),
                  nsf = set.column("NSF"), sum = set.column("SumBezNDS"),
                  date = set.column("DateDoc");
        for (const QVariantList& row : set.rows)
            order << QStringLiteral("%1 %2 %3 %4")
                         .arg(row[name].toString().left(6), row[number].toString(),
                              row[nsf].isNull() ? "-" : "i", money(row[sum]));
        // "9" precedes "10" because numbers sort by length first; within number 10 the matched row
        // comes first, and the invoice-only row has no document sum, hence null.
        QCOMPARE(order,
                 QStringList({"ОАО \"Г 9 - 100.00", "ОАО \"Г 10 i 100.00", "ОАО \"Г 10 i null",
                              "ООО \"А 11 i null", "ООО \"А 11 - 100.00"}));
        // Values come engine-neutral: dates as dates, flags as flags, money as numbers.
        QCOMPARE(set.rows[0][date].typeId(), QMetaType::QDate);
        QCOMPARE(set.rows[0][date].toDate(), EngineFixture::day(3));
        // The fourth row is partner 101's invoice-only row, whose DateDoc is the invoice's day 6,
        // not the document's day 5.
        QCOMPARE(set.rows[3][date].toDate(), EngineFixture::day(6));
        QCOMPARE(set.rows[0][set.column("ch")].typeId(), QMetaType::Bool);
        // SumSNDS is the sum with VAT: 100 + 20 = 120.
        QCOMPARE(set.rows[0][set.column("SumSNDS")].toDouble(), 120.0);
    }

    // readResult applies the filter row by row, in the result's order.
    void readResultFiltered() {
        EngineFixture f;
        f.goods(101, "1", EngineFixture::day(3), 100, 20);
        f.invoice(101, 1, "1", EngineFixture::day(3), 100, 20);
        f.goods(102, "2", EngineFixture::day(3), 50, 10);
        f.form();
        int matches = 0, differences = 0;
        // The agreeing pair is the one match; partner 102's lone document, with -50/-10, is the
        // one difference.
        f.engine().readResult(ResultFilter::Matches, [&](const QVariantList&) { ++matches; });
        f.engine().readResult(ResultFilter::Differences,
                              [&](const QVariantList&) { ++differences; });
        QCOMPARE(matches, 1);
        QCOMPARE(differences, 1);
    }

    // With the memory bounded, the working tables live in a temporary file and the result is
    // the same.
    void boundedMemory() {
        EngineFixture f;
        // Afterwards temp_store 1 places temporary tables in a file, and a negative cache_size in
        // SQLite counts KiB, so -8 * 1024 is the 8 MiB asked for.
        quillon::limitSqliteMemory(f.connection(), 8);
        QCOMPARE(f.scalar("PRAGMA temp_store").toInt(), 1);
        QCOMPARE(f.scalar("PRAGMA temp.cache_size").toInt(), -8 * 1024);
        f.goods(101, "1", EngineFixture::day(3), 100, 20);
        f.invoice(101, 1, "1", EngineFixture::day(3), 100, 20);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["Ch"].toInt(), 1);
        // The working tables keep their large pages in the temporary file too.
        QCOMPARE(f.scalar("PRAGMA temp.page_size").toInt(), 65536);
    }

    // Forming again drops and re-creates the tables: the result is replaced, not added to.
    void secondFormationReplaces() {
        EngineFixture f;
        // Before any formation the result reads as empty and the working tables do not exist yet.
        QCOMPARE(f.engine().fetchResult().rows.size(), 0);
        QVERIFY(!f.engine().tablesCreated());
        f.goods(101, "1", EngineFixture::day(3), 100, 20);
        f.form();
        QCOMPARE(f.engine().fetchResult().rows.size(), 1);
        // Ticks and colours every row so that the next formation can be seen to reset them.
        f.exec("UPDATE #tbSver3 SET Ch = 1, ChColor = 1");
        f.goods(102, "2", EngineFixture::day(3), 50, 10);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(rows.size(), 2);
        for (const QVariantMap& r : rows) {
            QCOMPARE(r["Ch"].toInt(), 0);
            QCOMPARE(r["ChColor"].toInt(), 0);
        }
        // Id1 starts again from 1, since the tables are created anew.
        QCOMPARE(rows[0]["Id1"].toInt(), 1);
    }
};

QTEST_GUILESS_MAIN(TestResult)
#include "test_result.moc"
