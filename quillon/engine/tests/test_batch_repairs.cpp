// What the selection batch changes in the accounting database (annulled and superseded
// invoices), the switches of the window, accounting notes, and a batch failing half-way.
#include "engine/tests/enginefixture.h"
#include "engine/tests/testhelpers.h"

#include "db/dberror.h"

#include <QtTest>

class TestBatchRepairs : public QObject {
    Q_OBJECT

    static int count(EngineFixture& f, const QString& sql, const QVariantMap& p = {}) {
        return f.scalar(sql, p).toInt();
    }

private slots:
    // An invoice annulled by its sender after it was reconciled: its document, note lines and
    // open-month VAT postings are repaired, and it leaves the selection.
    void annulledInvoice_data() {
        QTest::addColumn<bool>("postingDirectory");
        QTest::newRow("with VAT postings directory") << true;
        QTest::newRow("empty VAT postings directory") << false;
    }
    void annulledInvoice() {
        QFETCH(bool, postingDirectory);
        EngineFixture f;
        if (!postingDirectory)
            f.exec("DELETE FROM tbSFProvNDS");
        const QString nsf = f.invoice(101, 9, "50", EngineFixture::day(5), 100, 20);
        f.setInvoice(101, 9, "sv", 1);
        f.setStatus(101, 9, 6);
        const int doc = f.goods(101, "50", EngineFixture::day(5), 100, 20);
        f.setGoods(doc, "sv", 1);
        f.setGoods(doc, "NSF", nsf);
        // A mark written by the clean-up carries the month: not the same text.
        const int cleaned = f.goods(101, "51", EngineFixture::day(5), 10, 2);
        f.setGoods(cleaned, "sv", 1);
        f.setGoods(cleaned, "NSF", nsf + " 03");
        const int noteLine = f.noteLine(101, "52", QVariant(), EngineFixture::day(6),
                                        EngineFixture::day(1), 3, 8, 40);
        f.setNote(noteLine, "sv", 1);
        f.setNote(noteLine, "NSF", nsf);
        const int openPosting = f.noteLine(101, "50", QVariant(), EngineFixture::day(5),
                                           EngineFixture::day(31), 10, 1, 20);
        f.setNote(openPosting, "NSF", "Y " + nsf);
        const int closedPosting =
            f.noteLine(101, "50", QVariant(), EngineFixture::day(5), QDate(2025, 2, 28), 10, 1, 20);
        f.setNote(closedPosting, "NSF", "N " + nsf);

        f.form();

        QCOMPARE(f.scalar("SELECT sv FROM tbTovOt WHERE IdDoc = :d", {{"d", doc}}).toInt(), 0);
        QCOMPARE(f.scalar("SELECT sv FROM tbTovOt WHERE IdDoc = :d", {{"d", cleaned}}).toInt(), 1);
        QCOMPARE(f.scalar("SELECT sv FROM tbSpravka WHERE NumZap = :n", {{"n", noteLine}}).toInt(),
                 0);
        QCOMPARE(count(f, "SELECT COUNT(*) FROM tbSpravka WHERE NumZap = :n", {{"n", openPosting}}),
                 postingDirectory ? 0 : 1);
        QCOMPARE(
            count(f, "SELECT COUNT(*) FROM tbSpravka WHERE NumZap = :n", {{"n", closedPosting}}),
            1);
        QCOMPARE(f.scalar("SELECT sv FROM MainDataBase..invoices WHERE Number = 9").toInt(), 0);
        // The document is back in the selection, the annulled invoice is not.
        const auto rows = f.rows();
        QCOMPARE(where(rows, "NSF", nsf).size(), 0);
        QCOMPARE(where(rows, "IdDoc", doc).size(), 1);
        QCOMPARE(where(rows, "IdDoc", doc)[0]["Pr"].toInt(), 1);
    }

    // Statuses 5, 6, 7 and 9 keep an invoice out; so does a reconciled mark.
    void invoiceStatus_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("sv");
        QTest::addColumn<bool>("selected");
        QTest::newRow("in force") << 1 << 0 << true;
        QTest::newRow("status 5") << 5 << 0 << false;
        QTest::newRow("status 6") << 6 << 0 << false;
        QTest::newRow("status 7") << 7 << 0 << false;
        QTest::newRow("status 9") << 9 << 0 << false;
        QTest::newRow("reconciled") << 1 << 1 << false;
    }
    void invoiceStatus() {
        QFETCH(int, status);
        QFETCH(int, sv);
        QFETCH(bool, selected);
        EngineFixture f;
        const QString nsf = f.invoice(101, 1, "5", EngineFixture::day(5), 100, 20);
        f.setStatus(101, 1, status);
        f.setInvoice(101, 1, "sv", sv);
        f.form();
        QCOMPARE(where(f.rows(), "NSF", nsf).size(), selected ? 1 : 0);
    }

    // A corrected invoice (type 3) of the period replaces the invoice it names: that one
    // leaves the result and its status becomes "annulled", for its own sender only.
    void supersededInvoice_data() {
        QTest::addColumn<int>("sender");
        QTest::newRow("partner paying for itself") << 101;
        QTest::newRow("branch paying through its head") << 111;
    }
    void supersededInvoice() {
        QFETCH(int, sender);
        EngineFixture f;
        const QString old = f.invoice(sender, 3, "8", EngineFixture::day(2), 100, 20);
        const QString fresh = f.invoice(sender, 4, "8", EngineFixture::day(2), 90, 18,
                                        EngineFixture::day(20), 3, old);
        // An invoice of the head with the same year and number must stay untouched.
        if (sender != 101)
            f.invoice(101, 3, "9", EngineFixture::day(2), 10, 2);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(where(rows, "NSF", old).size(), 0);
        QCOMPARE(where(rows, "NSF", fresh).size(), 1);
        QCOMPARE(f.scalar("SELECT InvStatus FROM MainDataBase..history WHERE IdSender = :s AND "
                          "Number = 3",
                          {{"s", sender}})
                     .toInt(),
                 7);
        if (sender != 101) {
            QCOMPARE(f.scalar("SELECT InvStatus FROM MainDataBase..history WHERE IdSender = 101 "
                              "AND Number = 3")
                         .toInt(),
                     1);
            QCOMPARE(where(rows, "Number", 3).size(), 1);
        }
    }

    // An additional invoice (type 2) without a document of its own takes the document of
    // the invoice it adds to, and keeps that invoice's number in "invoice".
    void additionalInvoice() {
        EngineFixture f;
        const QString first = f.invoice(101, 1, "40", EngineFixture::day(2), 100, 20);
        const QString extra =
            f.invoice(101, 2, QVariant(), QDate(), 10, 2, EngineFixture::day(12), 2, first);
        f.form();
        const auto rows = where(f.rows(), "NSF", extra);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["NumDocsf"].toString(), QStringLiteral("40"));
        QCOMPARE(rows[0]["DateDocsf"].toString().left(10), QStringLiteral("2025-03-02"));
        QCOMPARE(rows[0]["invoice"].toString(), first);
    }

    void tare_data() {
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("tara1");
        QTest::addColumn<double>("taraR1");
        QTest::addColumn<bool>("isklTara");
        QTest::addColumn<QString>("amount");
        QTest::newRow("incoming, taken out") << 9 << 10.0 << 0.0 << true << "90.00";
        QTest::newRow("outgoing, taken out") << 10 << 10.0 << 0.0 << true << "-90.00";
        QTest::newRow("kept") << 9 << 10.0 << 0.0 << false << "100.00";
        QTest::newRow("retail tare when none booked") << 9 << 0.0 << 15.0 << true << "85.00";
        QTest::newRow("booked tare wins") << 9 << 10.0 << 15.0 << true << "90.00";
    }
    void tare() {
        QFETCH(int, direction);
        QFETCH(double, tara1);
        QFETCH(double, taraR1);
        QFETCH(bool, isklTara);
        QFETCH(QString, amount);
        EngineFixture f;
        const int doc = f.goods(101, "1", EngineFixture::day(3), 100, 20, direction);
        f.setGoods(doc, "Tara1", tara1);
        f.setGoods(doc, "TaraR1", taraR1);
        f.form({{"IsklTara", isklTara}});
        const auto rows = f.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(money(rows[0]["SumBezNDS"]), amount);
        QCOMPARE(money(rows[0]["Tara"]), money(tara1 != 0 ? tara1 : taraR1));
    }

    // A document made of its tare alone and without VAT is no matter of reconciliation.
    void tareOnlyDocumentLeftOut() {
        EngineFixture f;
        const int doc = f.goods(101, "1", EngineFixture::day(3), 30, QVariant());
        f.setGoods(doc, "Tara1", 30);
        f.form({{"NDSZero", true}, {"IsklTara", false}});
        QCOMPARE(f.rows().size(), 0);
    }

    void zeroVat_data() {
        QTest::addColumn<bool>("ndsZero");
        QTest::addColumn<bool>("inclNds");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("documentVat");
        QTest::newRow("dropped") << false << false << 0 << "";
        QTest::newRow("kept, VAT empty") << true << false << 2 << "null";
        QTest::newRow("kept, VAT zero with notes") << true << true << 2 << "0.00";
    }
    void zeroVat() {
        QFETCH(bool, ndsZero);
        QFETCH(bool, inclNds);
        QFETCH(int, rows);
        QFETCH(QString, documentVat);
        EngineFixture f;
        const int doc = f.goods(101, "1", EngineFixture::day(3), 100, QVariant());
        const QString nsf = f.invoice(102, 1, "2", EngineFixture::day(3), 100, 0);
        f.form({{"NDSZero", ndsZero}, {"InclNDS", inclNds}});
        const auto result = f.rows();
        QCOMPARE(result.size(), rows);
        if (rows) {
            QCOMPARE(money(where(result, "IdDoc", doc)[0]["SumNDS"]), documentVat);
            QCOMPARE(where(result, "NSF", nsf).size(), 1);
        }
    }

    // With "выбирать разницу НДС из бух.справки для накладной", note lines naming a goods
    // document add their VAT (account 18) and their amount corrections (42 against 60).
    void notesCorrectGoods_data() {
        QTest::addColumn<bool>("inclNds");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("total");
        QTest::newRow("off") << false << "100.00"
                             << "20.00"
                             << "120.00";
        QTest::newRow("on") << true << "105.00"
                            << "22.00"
                            << "127.00";
    }
    void notesCorrectGoods() {
        QFETCH(bool, inclNds);
        QFETCH(QString, amount);
        QFETCH(QString, vat);
        QFETCH(QString, total);
        EngineFixture f;
        f.goods(101, "15", EngineFixture::day(3), 100, 20);
        // VAT 18.1 / 60.1 and a mark-up correction 42.1 / 60.1, naming the document.
        const int vatLine = f.noteLine(101, "15", QVariant(), EngineFixture::day(3),
                                       EngineFixture::day(31), 1, 8, 2);
        f.noteLine(101, "15", QVariant(), EngineFixture::day(3), EngineFixture::day(31), 6, 8, 5);
        // Lines of another date or outside the period do not belong to it.
        f.noteLine(101, "15", QVariant(), EngineFixture::day(4), EngineFixture::day(31), 1, 8, 7);
        f.noteLine(101, "15", QVariant(), EngineFixture::day(3), QDate(2025, 4, 30), 6, 8, 9);
        Q_UNUSED(vatLine);
        f.form({{"InclNDS", inclNds}});
        const auto rows = where(f.rows(), "VidDoc", 1);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(money(rows[0]["SumBezNDS"]), amount);
        QCOMPARE(money(rows[0]["SumNDS"]), vat);
        QCOMPARE(money(rows[0]["SumSNDS"]), total);
    }

    // Accounting notes: one row per partner, number key and date, direction from the sums.
    void noteDocuments() {
        EngineFixture f;
        // Note "007" in two lines and its VAT line; numeric keys lose their leading zeros.
        const int first = f.noteLine(102, "007", QVariant(), EngineFixture::day(4),
                                     EngineFixture::day(31), 7, 8, 30);
        f.noteLine(102, "007", QVariant(), EngineFixture::day(4), EngineFixture::day(31), 7, 8, 20);
        f.noteLine(102, "007", QVariant(), EngineFixture::day(4), EngineFixture::day(31), 2, 8, 10);
        // Without any number, and a negative one.
        f.noteLine(103, QVariant(), QVariant(), EngineFixture::day(5), EngineFixture::day(31), 7, 8,
                   40);
        f.noteLine(103, QVariant(), QVariant(), EngineFixture::day(5), EngineFixture::day(31), 2, 8,
                   8);
        f.noteLine(104, "X-1", QVariant(), EngineFixture::day(6), EngineFixture::day(31), 7, 8,
                   -50);
        f.noteLine(104, "X-1", QVariant(), EngineFixture::day(6), EngineFixture::day(31), 2, 8,
                   -10);
        // A line not in force, and one of the host's services, are left out.
        const int off = f.noteLine(105, "9", QVariant(), EngineFixture::day(6),
                                   EngineFixture::day(31), 7, 8, 10);
        f.setNote(off, "PrizRej", 0);
        const int service = f.noteLine(106, "9", QVariant(), EngineFixture::day(6),
                                       EngineFixture::day(31), 7, 8, 10);
        f.setNote(service, "IdPrizLog", 15);
        f.invoice(102, 1, "7", EngineFixture::day(4), 50, 10);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(rows.size(), 3);
        const auto n7 = where(rows, "NumDoc", "7");
        QCOMPARE(n7.size(), 1);
        QCOMPARE(n7[0]["IdDoc"].toInt(), first);
        QCOMPARE(n7[0]["VidDoc"].toInt(), 7);
        QCOMPARE(money(n7[0]["SumBezNDS"]), QStringLiteral("50.00"));
        QCOMPARE(money(n7[0]["SumNDS"]), QStringLiteral("10.00"));
        QCOMPARE(money(n7[0]["SumSNDS"]), QStringLiteral("60.00"));
        QCOMPARE(n7[0]["NumDoc1"].toString(), QStringLiteral("007"));
        QVERIFY(!n7[0]["NSF"].isNull());
        QCOMPARE(n7[0]["Ch"].toInt(), 1);
        QCOMPARE(n7[0]["NamePredprOb"].toString(), QStringLiteral("Северный дом"));
        QCOMPARE(n7[0]["IdSchetNDS"].toInt(), 2);
        const auto none = where(rows, "NumDoc", QStringLiteral("нет номера"));
        QCOMPARE(none.size(), 1);
        QCOMPARE(none[0]["IdTipDoc"].toInt(), 9);
        const auto negative = where(rows, "NumDoc", "X-1");
        QCOMPARE(negative.size(), 1);
        QCOMPARE(negative[0]["IdTipDoc"].toInt(), 10);
    }

    void selectionKind_data() {
        QTest::addColumn<int>("prVib");
        QTest::addColumn<QStringList>("numbers");
        // Partner 101: document 5 and its invoice of another date, document 6 alone, invoice 7
        // alone. Partner 102: document 8 alone, without any invoice of its partner.
        QTest::newRow("all") << 0 << QStringList{"5", "5", "6", "7", "8"};
        QTest::newRow("partners with invoices") << 1 << QStringList{"5", "5", "6", "7"};
        QTest::newRow("documents with invoices") << 2 << QStringList{"5", "5"};
    }
    void selectionKind() {
        QFETCH(int, prVib);
        QFETCH(QStringList, numbers);
        EngineFixture f;
        f.goods(101, "5", EngineFixture::day(3), 100, 20);
        f.invoice(101, 1, "5", EngineFixture::day(4), 100, 20);
        f.goods(101, "6", EngineFixture::day(3), 100, 20);
        f.invoice(101, 2, "7", EngineFixture::day(4), 100, 20);
        f.goods(102, "8", EngineFixture::day(3), 100, 20);
        f.form({{"PrVib", prVib}});
        QStringList got;
        for (const QVariantMap& r : f.rows())
            got << (r["NumDoc"].isNull() ? r["NumDocsf"] : r["NumDoc"]).toString();
        got.sort();
        QCOMPARE(got, numbers);
    }

    // One partner, or all partners except the own company and those without a payer.
    void partnerChoice_data() {
        QTest::addColumn<QVariant>("partner");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("all partners") << QVariant() << QStringList{"1", "2", "3"};
        QTest::newRow("one partner with its branch") << QVariant(101) << QStringList{"1", "3"};
    }
    void partnerChoice() {
        QFETCH(QVariant, partner);
        QFETCH(QStringList, numbers);
        EngineFixture f;
        f.goods(101, "1", EngineFixture::day(3), 100, 20);
        f.goods(102, "2", EngineFixture::day(3), 100, 20);
        f.goods(111, "3", EngineFixture::day(3), 100, 20);
        f.goods(112, "4", EngineFixture::day(3), 100, 20); // no payer
        f.goods(4, "5", EngineFixture::day(3), 100, 20);   // the own shop
        f.goods(101, "6", QDate(2025, 4, 1), 100, 20);     // after the period
        f.form({{"IdPlat", partner}});
        QStringList got;
        for (const QVariantMap& r : f.rows())
            got << r["NumDoc"].toString();
        got.sort();
        QCOMPARE(got, numbers);
    }

    // Calculated VAT rate: a difference of exactly the VAT at the calculated rate (invoice)
    // or of the document's own VAT (document alone) counts as agreement.
    void calculatedRate_data() {
        QTest::addColumn<bool>("calculatedVat");
        QTest::addColumn<int>("invoiceDay");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("invoice at the calculated rate")
            << true << 10 << QStringList{"inv pr=null sum=100.00 ras=null ch1"};
        QTest::newRow("invoice at a fixed rate")
            << false << 10 << QStringList{"inv pr=null sum=80.00 ras=20.00 ch0"};
        QTest::newRow("document apart from its invoice")
            << true << 11
            << QStringList{"doc pr=1 sum=100.00 ras=null ch1", "inv pr=0 sum=null ras=null ch1"};
    }
    void calculatedRate() {
        QFETCH(bool, calculatedVat);
        QFETCH(int, invoiceDay);
        QFETCH(QStringList, expected);
        EngineFixture f;
        f.goods(101, "3", EngineFixture::day(10), 80, 20);
        f.invoice(101, 1, "3", EngineFixture::day(invoiceDay), 100, 20);
        f.roster(101, 1, calculatedVat ? 4 : 1, 20, 20);
        f.form();
        QStringList got;
        for (const QVariantMap& r : f.rows())
            got << QStringLiteral("%1 pr=%2 sum=%3 ras=%4 ch%5")
                       .arg(r["NSF"].isNull() ? "doc" : "inv", text(r["Pr"]), money(r["SumBezNDS"]),
                            money(r["RasBezNDS"]), text(r["Ch"]));
        got.sort();
        QCOMPARE(got, expected);
    }

    // VAT by rate from the invoice's lines, and the VAT account of invoice rows.
    void vatByRateAndAccount() {
        EngineFixture f;
        // The partner's VAT goes to 18.2; the directory's first account is 18.1.
        const int doc = f.goods(101, "1", EngineFixture::day(3), 100, QVariant());
        f.goodsLine(doc, 2, 8, 20);
        f.invoice(101, 1, "1", EngineFixture::day(3), 100, 20);
        f.roster(101, 1, 1, 10, 5);
        f.roster(101, 1, 1, 20, 10);
        f.roster(101, 1, 1, 20, 5);
        const QString alone = f.invoice(101, 2, "2", EngineFixture::day(3), 10, 2);
        const QString stranger = f.invoice(105, 3, "3", EngineFixture::day(3), 10, 2);
        // A branch's invoice reads its own lines, not those of its head's invoice 4.
        const QString branch = f.invoice(111, 4, "4", EngineFixture::day(3), 10, 2);
        f.roster(111, 4, 1, 20, 2);
        f.invoice(101, 4, "5", EngineFixture::day(3), 10, 2);
        f.roster(101, 4, 1, 20, 7);
        f.form();
        const auto rows = f.rows();
        const auto matched = where(rows, "Number", 1);
        QCOMPARE(money(matched[0]["SumNDS10"]), QStringLiteral("5.00"));
        QCOMPARE(money(matched[0]["SumNDS20"]), QStringLiteral("15.00"));
        QCOMPARE(money(matched[0]["SumNDS25"]), QStringLiteral("null"));
        QCOMPARE(money(matched[0]["SumNDSrst"]), QStringLiteral("null"));
        QCOMPARE(matched[0]["IdSchetNDS"].toInt(), 2);
        QCOMPARE(money(where(rows, "NSF", branch)[0]["SumNDS20"]), QStringLiteral("2.00"));
        // Several VAT accounts in the directory: the partner's, else the first of them.
        QCOMPARE(where(rows, "NSF", alone)[0]["IdSchetNDS"].toInt(), 2);
        QCOMPARE(where(rows, "NSF", stranger)[0]["IdSchetNDS"].toInt(), 1);
        // The number as booked comes from the partner's document of that number only.
        QCOMPARE(text(where(rows, "NSF", alone)[0]["NumDoc1"]), QStringLiteral("null"));
    }

    // A batch that fails half-way reports the server's message; what ran before stays. No
    // data can stop it (numbers are converted only where they convert): a table it reads
    // late, gone, does.
    void failureKeepsEarlierChanges() {
        EngineFixture f;
        const QString annulled = f.invoice(101, 9, "50", EngineFixture::day(5), 100, 20);
        f.setInvoice(101, 9, "sv", 1);
        f.setStatus(101, 9, 7);
        const int doc = f.goods(101, "50", EngineFixture::day(5), 100, 20);
        f.setGoods(doc, "sv", 1);
        f.setGoods(doc, "NSF", annulled);
        f.exec("ALTER TABLE MainDataBase..roster RENAME TO roster_away");
        try {
            f.form();
            QFAIL("the batch did not fail");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("roster")), qPrintable(e.message()));
        }
        QCOMPARE(f.scalar("SELECT sv FROM tbTovOt WHERE IdDoc = :d", {{"d", doc}}).toInt(), 0);
        QCOMPARE(f.scalar("SELECT sv FROM MainDataBase..invoices WHERE Number = 9").toInt(), 0);
        QVERIFY(f.engine().tablesCreated());
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM #tbSver1").toInt(), 1);
        // The connection stays usable: the next formation runs on fresh tables.
        f.exec("ALTER TABLE MainDataBase..roster_away RENAME TO roster");
        f.form();
        QCOMPARE(f.rows().size(), 1);
    }

    // Document numbers as written on both sides: the key they are matched by, and no number
    // stops the reconciliation (1e5 and $5 the server deems numeric, and 12d3 too, yet none
    // converts to a decimal; 40 digits do not fit one).
    void numberKeys_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("key");
        QTest::newRow("leading zeros") << "00123"
                                       << "123";
        QTest::newRow("blank inside") << "12 3"
                                      << "123";
        QTest::newRow("point inside") << "1.23"
                                      << "123";
        QTest::newRow("exponent") << "1e5"
                                  << "1e5";
        QTest::newRow("lone minus") << "-"
                                    << "-";
        QTest::newRow("currency") << "$5"
                                  << "$5";
        QTest::newRow("d exponent") << "12d3"
                                    << "12d3";
        QTest::newRow("letters and minus") << "A-12"
                                           << "A-12";
        QTest::newRow("minus and leading zeros") << "-0012"
                                                 << "-12";
        QTest::newRow("zero alone") << "0"
                                    << "0";
        QTest::newRow("zeros alone") << "000"
                                     << "0";
        QTest::newRow("38 digits")
            << "00" + QString(36, QLatin1Char('9')) << QString(36, QLatin1Char('9'));
        QTest::newRow("39 digits")
            << "0" + QString(38, QLatin1Char('9')) << "0" + QString(38, QLatin1Char('9'));
        QTest::newRow("40 digits")
            << "00" + QString(38, QLatin1Char('7')) << "00" + QString(38, QLatin1Char('7'));
        QTest::newRow("plus sign") << "+5"
                                   << "+5";
    }
    void numberKeys() {
        QFETCH(QString, written);
        QFETCH(QString, key);
        EngineFixture f;
        const int doc = f.goods(101, written, EngineFixture::day(5), 100, 20);
        const QString nsf = f.invoice(101, 1, written, EngineFixture::day(5), 100, 20);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0]["IdDoc"].toInt(), doc);
        QCOMPARE(rows[0]["NSF"].toString(), nsf);
        QCOMPARE(rows[0]["NumDoc"].toString(), key);
        QCOMPARE(rows[0]["NumDocsf"].toString(), key);
        QCOMPARE(rows[0]["NumDoc1"].toString(), written);
        QCOMPARE(rows[0]["NumDoc2"].toString(), written);
    }

    // A sender whose taxpayer number is shorter than nine digits: the positions of NSF do not
    // hold, and the batch finds the invoice's lines, the invoice an additional invoice adds to
    // and the invoice a corrected one replaces by the invoices' own year and number.
    void shortTaxpayerNumber() {
        EngineFixture f;
        f.exec("UPDATE MainDataBase..tbPredpr SET UNN = '1234567' WHERE IdPredpr = 101");
        const QString first = f.invoice(101, 1, "40", EngineFixture::day(2), 100, 20);
        QCOMPARE(first, QStringLiteral("1234567-2025-0000000001"));
        f.roster(101, 1, 1, 20, 20);
        const QString extra =
            f.invoice(101, 2, QVariant(), QDate(), 10, 2, EngineFixture::day(12), 2, first);
        const QString old = f.invoice(101, 3, "8", EngineFixture::day(2), 100, 20);
        f.invoice(101, 4, "8", EngineFixture::day(2), 90, 18, EngineFixture::day(20), 3, old);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(money(where(rows, "NSF", first)[0]["SumNDS20"]), QStringLiteral("20.00"));
        const auto added = where(rows, "NSF", extra);
        QCOMPARE(added.size(), 1);
        QCOMPARE(added[0]["NumDocsf"].toString(), QStringLiteral("40"));
        QCOMPARE(where(rows, "NSF", old).size(), 0);
        QCOMPARE(f.scalar("SELECT InvStatus FROM MainDataBase..history WHERE IdSender = 101 AND "
                          "Number = 3")
                     .toInt(),
                 7);
    }

    // An additional invoice whose earlier invoice is named in a form that holds no year or no
    // number names no invoice: it is left out, and the reconciliation goes on.
    void earlierInvoiceNamedWrongly_data() {
        QTest::addColumn<QString>("earlier");
        QTest::newRow("letter in the number") << "290000101-2025-00000000x1";
        QTest::newRow("letter in the year") << "290000101-2O25-0000000001";
        QTest::newRow("too short") << "2025-1";
        QTest::newRow("empty") << "";
    }
    void earlierInvoiceNamedWrongly() {
        QFETCH(QString, earlier);
        EngineFixture f;
        const QString first = f.invoice(101, 1, "40", EngineFixture::day(2), 100, 20);
        const QString extra =
            f.invoice(101, 2, QVariant(), QDate(), 10, 2, EngineFixture::day(12), 2, earlier);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(where(rows, "NSF", first).size(), 1);
        QCOMPARE(where(rows, "NSF", extra).size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBatchRepairs)
#include "test_batch_repairs.moc"
