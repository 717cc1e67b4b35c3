// The window's selection batch, its result, the agreeing invoices and the marks of the export,
// on small fixtures of the embedded database.
#include "tests/batchfixture.h"

#include "db/database.h"
#include "lib/referencedata.h"
#include "lib/sampledb.h"

#include <QSqlQuery>
#include <QtTest>

#include <cmath>

using namespace sampledb::ref;

namespace {

QString money(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("null");
    const double r = std::round(v.toDouble() * 100.0) / 100.0;
    return QString::number(r == 0.0 ? 0.0 : r, 'f', 2);
}

QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("null") : v.toString();
}

// One row of the working result as "<NumDocsf>|<NumDoc> pr=<Pr> <RasBezNDS>/<RasNDS>".
QString signature(const QVariantMap& r) {
    return QStringLiteral("%1|%2 pr=%3 %4/%5")
        .arg(text(r["NumDocsf"]), text(r["NumDoc"]), text(r["Pr"]), money(r["RasBezNDS"]),
             money(r["RasNDS"]));
}

QStringList signatures(const QList<QVariantMap>& rows) {
    QStringList out;
    for (const QVariantMap& r : rows)
        out << signature(r);
    out.sort();
    return out;
}

QStringList column(const QList<QVariantMap>& rows, const QString& name) {
    QStringList out;
    for (const QVariantMap& r : rows)
        out << text(r.value(name));
    return out;
}

QString unn(int partner) {
    return QStringLiteral("29%1").arg(partner, 7, 10, QLatin1Char('0'));
}

} // namespace

class TestBatch : public QObject {
    Q_OBJECT

private slots:
    // A document without VAT postings has no VAT and no total; its differences count the
    // missing VAT as nothing.
    void documentWithoutVatPostings() {
        BatchFixture f;
        f.goods(kPartner, "10", f.day(5), 100, QVariant());
        f.invoice(kPartner, 1, "10", f.day(5), 100, 0);
        f.goods(kPartner, "11", f.day(5), 100, QVariant());
        f.invoice(kPartner, 2, "11", f.day(5), 100, 20);
        f.form();
        const QList<QVariantMap> rows = f.rows();
        QCOMPARE(rows.size(), 2);
        for (const QVariantMap& r : rows) {
            QVERIFY(r["SumNDS"].isNull());
            QVERIFY(r["SumSNDS"].isNull());
        }
        QCOMPARE(signatures(rows),
                 QStringList({"10|10 pr=null null/null", "11|11 pr=null null/20.00"}));
    }

    // The same number of one payer on different dates: two rows, one group.
    void sameNumberOnDifferentDates_data() {
        QTest::addColumn<double>("invoiceAmount");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("agreeing");
        QTest::newRow("amounts agree")
            << 100.0 << QStringList({"20|null pr=0 null/null", "null|20 pr=1 null/null"}) << true;
        QTest::newRow("amounts differ")
            << 110.0 << QStringList({"20|null pr=0 10.00/null", "null|20 pr=1 10.00/null"})
            << false;
    }
    void sameNumberOnDifferentDates() {
        QFETCH(double, invoiceAmount);
        QFETCH(QStringList, expected);
        QFETCH(bool, agreeing);
        BatchFixture f;
        f.goods(kPartner, "20", f.day(5), 100, 20);
        const QString nsf = f.invoice(kPartner, 2, "20", f.day(6), invoiceAmount, 20);
        f.form();
        QCOMPARE(signatures(f.rows()), expected);
        QCOMPARE(f.data().agreeingInvoices(), agreeing ? QStringList{nsf} : QStringList{});
    }

    // Two documents of one number and date and one invoice: two pairs, the invoice's amounts
    // on both, and the group's difference is the invoice taken twice less both documents.
    void twoDocumentsAndOneInvoice() {
        BatchFixture f;
        f.goods(kPartner, "30", f.day(5), 100, 20);
        f.goods(kPartner, "30", f.day(5), 100, 20);
        const QString nsf = f.invoice(kPartner, 3, "30", f.day(5), 150, 30);
        f.form();
        const QList<QVariantMap> rows = f.rows();
        QCOMPARE(signatures(rows),
                 QStringList({"30|30 pr=null 100.00/20.00", "30|30 pr=null 100.00/20.00"}));
        for (const QVariantMap& r : rows) {
            QCOMPARE(money(r["SumBezNDSsf"]), QStringLiteral("150.00"));
            QCOMPARE(text(r["NSF"]), nsf);
        }
    }

    // An invoice that names two documents stands on two rows with its full amounts.
    void invoiceNamingTwoDocuments() {
        BatchFixture f;
        f.goods(kPartner, "31", f.day(5), 60, 12);
        f.goods(kPartner, "32", f.day(5), 40, 8);
        f.invoice(kPartner, 4, "31", f.day(5), 100, 20);
        f.document(kPartner, 4, "32", f.day(5));
        f.form();
        QCOMPARE(signatures(f.rows()),
                 QStringList({"31|31 pr=null 40.00/8.00", "32|32 pr=null 60.00/12.00"}));
    }

    // Numbers lose "." and ","; numbers of digits lose their leading zeros; anything else
    // stays as written, and no number ends the formation.
    void documentNumbers_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("key");
        QTest::newRow("leading zeros") << "00123"
                                       << "123";
        QTest::newRow("point") << "1.23"
                               << "123";
        QTest::newRow("comma") << "1,23"
                               << "123";
        QTest::newRow("both and zeros") << "0.01,5"
                                        << "15";
        QTest::newRow("letters") << "A-12"
                                 << "A-12";
        QTest::newRow("negative with zeros") << "-007"
                                             << "-7";
        QTest::newRow("lone minus") << "-"
                                    << "-";
        QTest::newRow("exponent") << "01e5"
                                  << "01e5";
        QTest::newRow("currency") << "$012"
                                  << "$012";
        QTest::newRow("plus") << "+012"
                              << "+012";
        QTest::newRow("38 digits") << QString(37, QLatin1Char('0')) + "7"
                                   << "7";
        QTest::newRow("39 digits")
            << QString(38, QLatin1Char('0')) + "7" << QString(38, QLatin1Char('0')) + "7";
        QTest::newRow("zero") << "000"
                              << "0";
    }
    void documentNumbers() {
        QFETCH(QString, written);
        QFETCH(QString, key);
        BatchFixture f;
        f.goods(kPartner, written, f.day(5), 100, 20);
        f.invoice(kPartner, 5, written, f.day(5), 100, 20);
        f.form();
        const QList<QVariantMap> rows = f.rows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(text(rows[0]["NumDoc"]), key);
        QCOMPARE(text(rows[0]["NumDocsf"]), key);
    }

    // Differently written numbers of one value meet.
    void numbersOfOneValueMatch() {
        BatchFixture f;
        f.goods(kPartner, "00123", f.day(5), 100, 20);
        f.invoice(kPartner, 6, "1.23", f.day(5), 100, 20);
        f.goods(kPartner2, "1,5", f.day(5), 100, 20);
        f.invoice(kPartner2, 7, "015", f.day(5), 100, 20);
        f.form();
        QCOMPARE(signatures(f.rows()),
                 QStringList({"123|123 pr=null null/null", "15|15 pr=null null/null"}));
    }

    // Without a partner: organisations whose payer is not the own company, never one without
    // a payer; with one: the organisations it pays for.
    void partners_data() {
        QTest::addColumn<QVariant>("partner");
        QTest::addColumn<QStringList>("taken");
        QTest::newRow("all") << QVariant() << QStringList({unn(kPartner), unn(kPartnerBranch)});
        QTest::newRow("payer") << QVariant(kPartner)
                               << QStringList({unn(kPartner), unn(kPartnerBranch)});
        QTest::newRow("branch alone") << QVariant(kPartnerBranch) << QStringList();
        QTest::newRow("other") << QVariant(kPartner2) << QStringList();
    }
    void partners() {
        QFETCH(QVariant, partner);
        QFETCH(QStringList, taken);
        BatchFixture f;
        const int organisations[] = {kPartner, kPartnerBranch, kPartnerWithoutPayer,
                                     kOwnRegistration8000};
        int number = 1;
        for (int organisation : organisations) {
            f.goods(organisation, QStringLiteral("G%1").arg(number), f.day(5), 100, 20);
            f.invoice(organisation, number, QStringLiteral("I%1").arg(number), f.day(5), 100, 20);
            ++number;
        }
        // The own registration's invoices carry its own taxpayer number.
        f.form(partner);
        QStringList unns = column(f.result(), QStringLiteral("UNN"));
        unns.removeDuplicates();
        unns.sort();
        QCOMPARE(unns, taken);
        QCOMPARE(f.rows().size(), taken.size() * 2);
    }

    // What the batch leaves out on either side.
    void selection() {
        BatchFixture f;
        f.goods(kPartner, "1", f.day(5), 100, 20);     // taken
        f.goods(kPartner, "2", f.day(5), 100, 20, 10); // outgoing
        f.setGoods(f.goods(kPartner, "3", f.day(5), 100, 20), "sv", 1);
        f.setGoods(f.goods(kPartner, "4", f.day(5), 100, 20), "sv",
                   QVariant(QMetaType::fromType<int>()));
        f.goods(kPartner, "5", QDate(2025, 4, 1), 100, 20); // after the period
        f.goods(kPartner, "6", f.day(1), 100, 20);          // first day, taken
        f.goods(kPartner, "7", f.day(31), 100, 20);         // last day, taken
        f.invoice(kPartner2, 1, "1", f.day(5), 100, 20);    // taken
        f.invoice(kPartner2, 2, "2", f.day(5), 100, 20);
        f.setInvoice(kPartner2, 2, "sv", 1);
        f.invoice(kPartner2, 3, "3", f.day(5), 100, 20);
        f.setInvoice(kPartner2, 3, "sv", QVariant(QMetaType::fromType<int>()));
        f.invoice(kPartner2, 4, "4", f.day(5), 100, 20);
        f.setInvoice(kPartner2, 4, "IdRecipient", kOtherRecipient);
        // The transaction date counts, not the document's.
        f.invoice(kPartner2, 5, "5", f.day(5), 100, 20, QDate(2025, 4, 2));
        f.invoice(kPartner2, 6, "6", QDate(2025, 2, 20), 100, 20, f.day(2)); // taken
        // Zero VAT is taken.
        f.invoice(kPartner2, 7, "7", f.day(5), 100, 0); // taken
        f.form();
        QStringList books, invoices;
        for (const QVariantMap& r : f.rows()) {
            if (!r["NumDoc"].isNull())
                books << text(r["NumDoc"]);
            if (!r["NumDocsf"].isNull())
                invoices << text(r["NumDocsf"]);
        }
        books.sort();
        invoices.sort();
        QCOMPARE(books, QStringList({"1", "6", "7"}));
        QCOMPARE(invoices, QStringList({"1", "6", "7"}));
    }

    // Note lines of the host program's services: one row per line, its own number and date
    // before the partner's, the VAT of its number, date and kind from lines of any month.
    void noteLines() {
        BatchFixture f;
        f.serviceLine(kPartner, "40", QVariant(), f.day(7), 200, 40);
        f.invoice(kPartner, 1, "40", f.day(7), 200, 40);
        // The line's own number wins over the partner's.
        f.serviceLine(kPartner, "41", "X41", f.day(8), 50, 10);
        // Without its own number the partner's counts.
        f.serviceLine(kPartner, QVariant(), "42", f.day(9), 70, QVariant());
        // Two kinds of service under one number: two rows, each with its own VAT.
        f.serviceLine(kPartner, "43", QVariant(), f.day(10), 30, 6, 1);
        f.serviceLine(kPartner, "43", QVariant(), f.day(10), 20, 4, 2);
        // VAT booked in another month counts.
        const int april = f.serviceLine(kPartner, "44", QVariant(), f.day(11), 80, QVariant());
        const int vat = f.noteLine(kPartner, QVariant(), "44", f.day(11), QDate(2025, 4, 15),
                                   kAcc18_2, kAcc60_1, 16);
        f.setNote(vat, "IdPrizLog", 15);
        f.setNote(vat, "IdNameUsl", 1);
        Q_UNUSED(april);
        // Left out: another kind of line, no kind of service, not in force.
        f.setNote(f.serviceLine(kPartner, "45", QVariant(), f.day(12), 10, 2), "IdPrizLog", 14);
        f.setNote(f.serviceLine(kPartner, "46", QVariant(), f.day(12), 10, 2), "IdNameUsl",
                  QVariant(QMetaType::fromType<int>()));
        f.setNote(f.serviceLine(kPartner, "47", QVariant(), f.day(12), 10, 2), "PrizRej", 0);
        f.form();
        QStringList seen;
        for (const QVariantMap& r : f.rows()) {
            if (r["NumDoc"].isNull())
                continue;
            QCOMPARE(text(r["VidDoc"]), QStringLiteral("6"));
            seen << QStringLiteral("%1 %2/%3/%4")
                        .arg(text(r["NumDoc"]), money(r["SumBezNDS"]), money(r["SumNDS"]),
                             money(r["SumSNDS"]));
        }
        seen.sort();
        QCOMPARE(seen, QStringList({"40 200.00/40.00/240.00", "41 50.00/10.00/60.00",
                                    "42 70.00/null/null", "43 20.00/4.00/24.00",
                                    "43 30.00/6.00/36.00", "44 80.00/16.00/96.00"}));
        QCOMPARE(signature(f.rows().first()), QStringLiteral("40|40 pr=null null/null"));
    }

    // The grid's result: the bookkeeping side's name, number and date, else the invoice's,
    // ordered by name, number length, number and then the matched row, the invoice alone,
    // the document alone.
    void resultOrder() {
        BatchFixture f;
        // "ООО "Янтарный берег"" comes after "ООО "Альфа-Трейд"".
        const int later = kLastPartner;
        f.goods(later, "100", f.day(5), 100, 20);
        f.goods(kPartner, "9", f.day(5), 100, 20);
        f.invoice(kPartner, 1, "9", f.day(5), 100, 20);
        f.goods(kPartner, "10", f.day(5), 100, 20);
        f.invoice(kPartner, 2, "10", f.day(6), 100, 20);
        f.goods(kPartner, "8", f.day(5), 100, 20);
        f.form();
        const QList<QVariantMap> result = f.result();
        QStringList order;
        for (const QVariantMap& r : result)
            order << QStringLiteral("%1:%2:%3")
                         .arg(text(r["UNN"]), text(r["NumDoc"]),
                              r["NSF"].isNull() ? QStringLiteral("-") : QStringLiteral("i"));
        const QString a = unn(kPartner), b = unn(later);
        QCOMPARE(order,
                 QStringList({a + ":8:-", a + ":9:i", a + ":10:i", a + ":10:-", b + ":100:-"}));
        QCOMPARE(result.first().keys().size(), 13);
    }

    // Two windows forming at once each see their own result.
    void twoConnectionsEachSeeTheirOwn() {
        BatchFixture f;
        f.goods(kPartner, "1", f.day(5), 100, 20);
        f.goods(kPartner2, "2", f.day(5), 100, 20);
        const QString name = QStringLiteral("quillet-batch-second");
        {
            quillet::Act1NData other;
            other.attach(sampledb::open(f.dir(), name));
            f.form(kPartner);
            // The other window has formed nothing: it shows nothing, not the first one's.
            QVERIFY(!other.result().isActive());
            QVERIFY(other.agreeingInvoices().isEmpty());
            other.form(QDate(2025, 3, 1), QDate(2025, 3, 31), kPartner2);
            f.form(QVariant());
            QStringList mine = column(f.result(), "NumDoc");
            mine.sort();
            QCOMPARE(mine, QStringList({"1", "2"}));
            QSqlQuery q = other.result();
            QCOMPARE(column(allRows(q), "NumDoc"), QStringList({"2"}));
        }
        db::closeConnection(name);
    }

    // Before the first formation there is nothing to show, export or mark.
    void nothingBeforeTheFirstFormation() {
        BatchFixture f;
        f.goods(kPartner, "1", f.day(5), 100, 20);
        f.invoice(kPartner, 1, "1", f.day(5), 100, 20);
        QVERIFY(!f.data().formed());
        QVERIFY(!f.data().result().isActive());
        QVERIFY(f.data().agreeingInvoices().isEmpty());
        f.data().markReconciled({});
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt(), 0);
    }

    // The agreeing invoices come whatever the filter, one per agreeing row with an invoice.
    void agreeingInvoices() {
        BatchFixture f;
        f.goods(kPartner, "1", f.day(5), 100, 20);
        const QString agreeing = f.invoice(kPartner, 1, "1", f.day(5), 100, 20);
        f.goods(kPartner, "2", f.day(5), 100, 20);
        f.invoice(kPartner, 2, "2", f.day(5), 100, 25);
        const QString alone = f.invoice(kPartner, 3, "3", f.day(5), 0, 0);
        f.goods(kPartner, "4", f.day(5), 100, 20);
        f.form();
        QStringList invoices = f.data().agreeingInvoices();
        invoices.sort();
        QCOMPARE(invoices, QStringList({agreeing, alone}));
    }

    // The marks: goods documents and invoices of the rows without a difference, never a note
    // line, never a row with a difference; an invoice held back keeps its group unmarked.
    void marks_data() {
        QTest::addColumn<bool>("holdBack");
        QTest::newRow("all copied") << false;
        QTest::newRow("one held back") << true;
    }
    void marks() {
        QFETCH(bool, holdBack);
        BatchFixture f;
        const int agreeing = f.goods(kPartner, "1", f.day(5), 100, 20);
        f.invoice(kPartner, 1, "1", f.day(5), 100, 20);
        const int differing = f.goods(kPartner, "2", f.day(5), 100, 20);
        f.invoice(kPartner, 2, "2", f.day(5), 100, 25);
        // Another date, one group: both sides agree.
        const int otherDay = f.goods(kPartner, "3", f.day(5), 100, 20);
        const QString held = f.invoice(kPartner, 3, "3", f.day(6), 100, 20);
        // A branch's invoice is found by its own key.
        const int branch = f.goods(kPartnerBranch, "4", f.day(5), 100, 20);
        f.invoice(kPartnerBranch, 4, "4", f.day(5), 100, 20);
        const int note = f.serviceLine(kPartner, "5", QVariant(), f.day(5), 100, 20);
        f.invoice(kPartner, 5, "5", f.day(5), 100, 20);
        const int alone = f.goods(kPartner2, "6", f.day(5), 100, 20);
        f.form();
        f.data().markReconciled(holdBack ? QStringList{held} : QStringList{});

        auto goodsMarked = [&](int idDoc) {
            return f.scalar("SELECT sv FROM tbTovOt WHERE IdDoc = :d", {{"d", idDoc}}).toInt() == 1;
        };
        auto invoiceMarked = [&](int sender, int number) {
            return f.scalar("SELECT sv FROM MainDataBase..invoices WHERE IdSender = :s AND "
                            "Number = :n",
                            {{"s", sender}, {"n", number}})
                       .toInt() == 1;
        };
        QVERIFY(goodsMarked(agreeing));
        QVERIFY(invoiceMarked(kPartner, 1));
        QVERIFY(!goodsMarked(differing));
        QVERIFY(!invoiceMarked(kPartner, 2));
        QCOMPARE(goodsMarked(otherDay), !holdBack);
        QCOMPARE(invoiceMarked(kPartner, 3), !holdBack);
        QVERIFY(goodsMarked(branch));
        QVERIFY(invoiceMarked(kPartnerBranch, 4));
        QCOMPARE(f.scalar("SELECT sv FROM tbSpravka WHERE NumZap = :z", {{"z", note}}).toInt(), 0);
        QVERIFY(invoiceMarked(kPartner, 5));
        // A document alone differs by its whole amount.
        QVERIFY(!goodsMarked(alone));

        // The next formation leaves out what was marked.
        f.form();
        QStringList left = column(f.rows(), "NumDoc") + column(f.rows(), "NumDocsf");
        left.removeAll(QStringLiteral("null"));
        left.removeDuplicates();
        left.sort();
        QCOMPARE(left, holdBack ? QStringList({"2", "3", "5", "6"}) : QStringList({"2", "5", "6"}));
    }

    void difference_data() {
        QTest::addColumn<QVariant>("rasBezNds");
        QTest::addColumn<QVariant>("rasNds");
        QTest::addColumn<bool>("differs");
        const QVariant none;
        QTest::newRow("none") << none << none << false;
        QTest::newRow("zeros") << QVariant(0.0) << QVariant(0) << false;
        QTest::newRow("amount") << QVariant(-0.01) << none << true;
        QTest::newRow("vat") << none << QVariant(2.5) << true;
        QTest::newRow("vat, zero amount") << QVariant(0.0) << QVariant(2.5) << true;
    }
    void difference() {
        QFETCH(QVariant, rasBezNds);
        QFETCH(QVariant, rasNds);
        QFETCH(bool, differs);
        QCOMPARE(quillet::hasDifference(rasBezNds, rasNds), differs);
    }
};

QTEST_GUILESS_MAIN(TestBatch)
#include "test_batch.moc"
