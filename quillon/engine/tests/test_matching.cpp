// Matching of invoices with bookkeeping documents, the differences of each group, the
// settling of duplicates and the pre-marking of agreeing invoices.
#include "engine/tests/enginefixture.h"
#include "engine/tests/testhelpers.h"

#include <QtTest>

namespace {

// "100/20", "100/20@11" (another day), "20/4@15:out" (an outgoing document or invoice).
struct Item {
    // Amount and VAT are kept as written, signs included; day falls back to 10 when the text has
    // no "@" part, and out records the ":out" suffix, which groups() and numberlessGoods() turn
    // into direction 10 instead of 9 for documents.
    double amount = 0, vat = 0;
    int day = 10;
    bool out = false;
};

// Parses the short notation above, e.g. "20/4@15:out" gives out = true, day 15, amount 20, VAT 4.
// Every written item must carry both sums separated by "/", since the VAT is read from the second
// part unconditionally.
Item item(const QString& written) {
    Item it;
    QString s = written;
    if (s.endsWith(QLatin1String(":out"))) {
        it.out = true;
        // The suffix is removed before splitting on "@", otherwise the day would read "15:out",
        // which toInt turns into 0.
        s.chop(4);
    }
    const QStringList at = s.split(QLatin1Char('@'));
    if (at.size() > 1)
        it.day = at[1].toInt();
    const QStringList sums = at[0].split(QLatin1Char('/'));
    it.amount = sums[0].toDouble();
    it.vat = sums[1].toDouble();
    return it;
}

// One row as "i<Number>|- d<IdDoc>|- pr=<Pr> <RasBezNDS>/<RasNDS> ch<Ch>".
QString signature(const QVariantMap& r) {
    // The invoice side is judged present by NSF but shown by its Number, so expected lists name
    // invoices "i1", "i2" by creation order; a missing side shows as "-".
    const QString inv =
        r.value("NSF").isNull() ? QStringLiteral("-") : QStringLiteral("i") + text(r["Number"]);
    const QString doc =
        r.value("IdDoc").isNull() ? QStringLiteral("-") : QStringLiteral("d") + text(r["IdDoc"]);
    // Pr and Ch go through text(), so a null Pr reads "null"; the differences go through money(),
    // so a null reads "null" and 10 reads "10.00".
    return QStringLiteral("%1 %2 pr=%3 %4/%5 ch%6")
        .arg(inv, doc, text(r["Pr"]), money(r["RasBezNDS"]), money(r["RasNDS"]), text(r["Ch"]));
}

QStringList signatures(const QList<QVariantMap>& rows) {
    QStringList out;
    for (const QVariantMap& r : rows)
        out << signature(r);
    // Sorting makes the comparison independent of the order the result comes back in; expected
    // lists are written already sorted, "-" sorting before "i".
    out.sort();
    return out;
}

} // namespace

// Each private slot runs as one test case; a slot ending in _data fills the table that QFETCH
// reads, and the slot of the same name without the suffix runs once per row.
class TestMatching : public QObject {
    Q_OBJECT

private slots:
    void matching_data() {
        QTest::addColumn<int>("docPartner");
        QTest::addColumn<QString>("docNumber");
        QTest::addColumn<int>("docDay");
        QTest::addColumn<int>("docDirection");
        QTest::addColumn<int>("sender");
        QTest::addColumn<QString>("invoiceNumber");
        QTest::addColumn<int>("invoiceDay");
        QTest::addColumn<int>("invoiceDirection");
        QTest::addColumn<bool>("matched");

        // The first row is the baseline; most later rows change one key of one side (date,
        // partner, number or direction) or write the number differently, and matched says whether
        // the pair must still form a single row.
        QTest::newRow("same keys") << 101 << "123" << 10 << 9 << 101 << "123" << 10 << 9 << true;
        QTest::newRow("other date") << 101 << "123" << 10 << 9 << 101 << "123" << 11 << 9 << false;
        QTest::newRow("other partner")
            << 101 << "123" << 10 << 9 << 102 << "123" << 10 << 9 << false;
        QTest::newRow("other number")
            << 101 << "123" << 10 << 9 << 101 << "124" << 10 << 9 << false;
        // Sender 111 differs from the document's partner 101, yet the pair is expected to match.
        QTest::newRow("branch reconciled as its payer")
            << 101 << "123" << 10 << 9 << 111 << "123" << 10 << 9 << true;
        // These rows expect the number comparison to ignore leading zeros, blanks inside the
        // number and letter case, Cyrillic included; "12 3" against "0123" needs two of these
        // rules at once.
        QTest::newRow("leading zeros")
            << 101 << "00123" << 10 << 9 << 101 << "123" << 10 << 9 << true;
        QTest::newRow("blank inside the invoice's number")
            << 101 << "123" << 10 << 9 << 101 << "12 3" << 10 << 9 << true;
        QTest::newRow("blank inside the document's number")
            << 101 << "12 3" << 10 << 9 << 101 << "0123" << 10 << 9 << true;
        QTest::newRow("letters in either case")
            << 101 << "ab-7" << 10 << 9 << 101 << "AB-7" << 10 << 9 << true;
        QTest::newRow("Cyrillic in either case")
            << 101 << "тн-7" << 10 << 9 << 101 << "ТН-7" << 10 << 9 << true;
        // Direction 10 is the outgoing one here; a document and an invoice of different directions
        // must not pair, while two outgoing ones do.
        QTest::newRow("other direction")
            << 101 << "123" << 10 << 10 << 101 << "123" << 10 << 9 << false;
        QTest::newRow("both outgoing")
            << 101 << "123" << 10 << 10 << 101 << "123" << 10 << 10 << true;
    }

    void matching() {
        QFETCH(int, docPartner);
        QFETCH(QString, docNumber);
        QFETCH(int, docDay);
        QFETCH(int, docDirection);
        QFETCH(int, sender);
        QFETCH(QString, invoiceNumber);
        QFETCH(int, invoiceDay);
        QFETCH(int, invoiceDirection);
        QFETCH(bool, matched);

        EngineFixture f;
        const int doc =
            f.goods(docPartner, docNumber, EngineFixture::day(docDay), 100, 20, docDirection);
        // An outgoing invoice (any direction but 9) is entered with negated sums, -100/-20, so
        // that it agrees with an outgoing 100/20 document; "other direction" keeps +100 because
        // only its document is outgoing.
        const double sign = invoiceDirection == 9 ? 1 : -1;
        const QString nsf = f.invoice(sender, 5, invoiceNumber, EngineFixture::day(invoiceDay),
                                      100 * sign, 20 * sign);
        f.form();
        const auto rows = f.rows();
        if (matched) {
            // A matched pair is one row carrying both NSF and IdDoc, with Pr and both differences
            // null, ticked with Ch = 1, and IdTipDoc equal to the invoice's direction.
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows[0]["NSF"].toString(), nsf);
            QCOMPARE(rows[0]["IdDoc"].toInt(), doc);
            QVERIFY(rows[0]["Pr"].isNull());
            QVERIFY(rows[0]["RasBezNDS"].isNull());
            QVERIFY(rows[0]["RasNDS"].isNull());
            QCOMPARE(rows[0]["Ch"].toInt(), 1);
            QCOMPARE(rows[0]["IdTipDoc"].toInt(), invoiceDirection);
        } else {
            // Unmatched, the pair splits into two rows told apart by Pr: Pr 0 holds the invoice
            // alone and Pr 1 the document alone; where() compares as text, so the integer 0 finds
            // a Pr stored as 0.
            QCOMPARE(rows.size(), 2);
            QCOMPARE(where(rows, "Pr", 0).size(), 1);
            QCOMPARE(where(rows, "Pr", 1).size(), 1);
            QCOMPARE(where(rows, "Pr", 1)[0]["IdDoc"].toInt(), doc);
            QCOMPARE(where(rows, "Pr", 0)[0]["NSF"].toString(), nsf);
        }
    }

    // Every invoice and document of one partner, number and date (unless a day is given);
    // invoices are numbered 1, 2, ... and documents get IdDoc 1, 2, ... in list order.
    void groups_data() {
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("agreeing pair") << QStringList{"100/20"} << QStringList{"100/20"}
                                       << QStringList{"i1 d1 pr=null null/null ch1"};
        // The difference is invoice minus document: 100 - 90 gives 10.00, while the equal VAT
        // gives null rather than 0.00, and the row stays unticked.
        QTest::newRow("amount differs") << QStringList{"100/20"} << QStringList{"90/20"}
                                        << QStringList{"i1 d1 pr=null 10.00/null ch0"};
        // A lone invoice shows its own sums as the difference; a lone document shows its sums
        // negated, 0 - 100 = -100.00.
        QTest::newRow("invoice alone")
            << QStringList{"100/20"} << QStringList{} << QStringList{"i1 - pr=0 100.00/20.00 ch0"};
        QTest::newRow("document alone") << QStringList{} << QStringList{"100/20"}
                                        << QStringList{"- d1 pr=1 -100.00/-20.00 ch0"};
        // Different days keep the pair in two rows, yet both carry null differences and the
        // invoice row is ticked.
        QTest::newRow("dates differ, amounts agree")
            << QStringList{"100/20"} << QStringList{"100/20@11"}
            << QStringList{"- d1 pr=1 null/null ch0", "i1 - pr=0 null/null ch1"};
        // Invoices 60 + 40 = 100 agree with the document as a group: d1 joins the later invoice
        // i2, i1 stands as an invoice-only row, and all differences are null.
        QTest::newRow("two invoices, one document")
            << QStringList{"60/12", "40/8"} << QStringList{"100/20"}
            << QStringList{"i1 - pr=0 null/null ch1", "i2 d1 pr=null null/null ch1"};
        QTest::newRow("one invoice, two documents")
            << QStringList{"100/20"} << QStringList{"60/12", "40/8"}
            << QStringList{"- d1 pr=1 null/null ch0", "i1 d2 pr=null null/null ch1"};
        // Invoices 60 + 50 = 110 against documents 60 + 40 = 100: the group difference 10.00/2.00
        // (and 22 - 20 for VAT) appears on every row, none is ticked, and d1 shows in two
        // document-only rows.
        QTest::newRow("several and several: distinct values")
            << QStringList{"60/12", "50/10"} << QStringList{"60/12", "40/8"}
            << QStringList{"- d1 pr=1 10.00/2.00 ch0", "- d1 pr=1 10.00/2.00 ch0",
                           "i1 d2 pr=null 10.00/2.00 ch0", "i2 d2 pr=null 10.00/2.00 ch0"};
        // Two equal invoices of 50 against a document of 100: only i2 pairs with d1 and is ticked,
        // while i1 keeps its own 50.00/10.00 as its difference.
        QTest::newRow("equal invoices: the earlier stands alone")
            << QStringList{"50/10", "50/10"} << QStringList{"100/20"}
            << QStringList{"i1 - pr=0 50.00/10.00 ch0", "i2 d1 pr=null null/null ch1"};
        // Against two equal documents of 200, the invoice-only row of i1 appears once in the
        // expected list.
        QTest::newRow("duplicated invoice-only rows shown once")
            << QStringList{"60/12", "40/8"} << QStringList{"200/40", "200/40"}
            << QStringList{"- d1 pr=1 null/null ch0", "i1 - pr=0 null/null ch1",
                           "i2 d2 pr=null null/null ch1"};
        // The outgoing return of 20 on day 15 nets 120 - 20 = 100 against the invoice, so every
        // difference is null and the return d2 stands as a document-only row.
        QTest::newRow("a return cancels the difference")
            << QStringList{"100/20"} << QStringList{"120/24", "20/4@15:out"}
            << QStringList{"- d2 pr=1 null/null ch0", "i1 d1 pr=null null/null ch1"};
        // Here 140 - 20 = 120 equals the two invoices 50 + 70, so the return again clears the
        // group.
        QTest::newRow("a return cancels the difference shared by two invoices")
            << QStringList{"50/10", "70/14"} << QStringList{"140/28", "20/4@15:out"}
            << QStringList{"- d2 pr=1 null/null ch0", "i1 - pr=0 null/null ch1",
                           "i2 d1 pr=null null/null ch1"};
        // A return of 10 leaves 120 - 10 = 110 against 100: the paired row shows 100 - 120 =
        // -20.00/-4.00, and the return row shows its own 10.00/2.00.
        QTest::newRow("a smaller return does not")
            << QStringList{"100/20"} << QStringList{"120/24", "10/2@15:out"}
            << QStringList{"- d2 pr=1 10.00/2.00 ch0", "i1 d1 pr=null -20.00/-4.00 ch0"};
        // groups() uses out only for documents; the invoice goes in with the negative sums as
        // written, the same sign flip matching() applies to outgoing invoices.
        QTest::newRow("outgoing invoice against its document")
            << QStringList{"-100/-20:out"} << QStringList{"100/20:out"}
            << QStringList{"i1 d1 pr=null null/null ch1"};
    }

    void groups() {
        QFETCH(QStringList, invoices);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, expected);

        EngineFixture f;
        // Every document gets partner 101 and number "77", and all are created before any invoice,
        // which keeps their IdDoc values in list order.
        for (const QString& d : documents) {
            const Item it = item(d);
            f.goods(101, QStringLiteral("77"), EngineFixture::day(it.day), it.amount, it.vat,
                    it.out ? 10 : 9);
        }
        // Invoice numbers count up from 1 so that signature() names them "i1", "i2" in list order.
        qint64 number = 0;
        for (const QString& i : invoices) {
            const Item it = item(i);
            f.invoice(101, ++number, QStringLiteral("77"), EngineFixture::day(it.day), it.amount,
                      it.vat);
        }
        f.form();
        QCOMPARE(signatures(f.rows()), expected);
    }

    // Goods documents of one partner without a number (null or empty): nothing ties them to
    // each other, so each is a group of its own, also where differences of both directions
    // cancel out; numberless notes keep their common key "нет номера" and stay one group.
    // Documents get IdDoc 1, 2, ...; invoices (naming a document without a number, null or
    // empty as the goods documents) and notes show as "i" and "n".
    void numberlessGoods_data() {
        QTest::addColumn<bool>("nullNumber");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("expected");

        // Every case is added twice, once with a null and once with an empty number, and both must
        // give the same rows.
        for (const bool nullNumber : {true, false}) {
            const char* how = nullNumber ? "null number" : "empty number";
            QTest::addRow("three documents, %s", how)
                << nullNumber << QStringList{"100/20", "50/10", "30/6"} << QStringList{}
                << QStringList{}
                << QStringList{"d1 pr=1 -100.00/-20.00 ch0", "d2 pr=1 -50.00/-10.00 ch0",
                               "d3 pr=1 -30.00/-6.00 ch0"};
            // A numberless invoice of day 11 finds nothing to pair with: the document keeps
            // -100.00/-20.00 and the invoice 100.00/20.00.
            QTest::addRow("a numberless invoice of another day, %s", how)
                << nullNumber << QStringList{"100/20"} << QStringList{"100/20@11"} << QStringList{}
                << QStringList{"d1 pr=1 -100.00/-20.00 ch0", "i pr=0 100.00/20.00 ch0"};
            // The outgoing d2 shows +100.00 against the incoming d1's -100.00; being separate
            // groups, they do not cancel.
            QTest::addRow("both directions and a numberless invoice, %s", how)
                << nullNumber << QStringList{"100/20", "100/20@12:out"} << QStringList{"100/20@11"}
                << QStringList{}
                << QStringList{"d1 pr=1 -100.00/-20.00 ch0", "d2 pr=1 100.00/20.00 ch0",
                               "i pr=0 100.00/20.00 ch0"};
            // The notes sum to 40 + 20 = 60 and 8 + 4 = 12, and each note row carries that group
            // total negated.
            QTest::addRow("notes without a number stay one group, %s", how)
                << nullNumber << QStringList{"100/20"} << QStringList{}
                << QStringList{"40/8@5", "20/4@6"}
                << QStringList{"d1 pr=1 -100.00/-20.00 ch0", "n pr=1 -60.00/-12.00 ch0",
                               "n pr=1 -60.00/-12.00 ch0"};
        }
    }

    void numberlessGoods() {
        QFETCH(bool, nullNumber);
        QFETCH(QStringList, documents);
        QFETCH(QStringList, invoices);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, expected);

        // QString() is null while QStringLiteral("") is empty but not null, so the two cases reach
        // the data as different values.
        const QString number = nullNumber ? QString() : QStringLiteral("");
        EngineFixture f;
        for (const QString& d : documents) {
            const Item it = item(d);
            const int doc = f.goods(101, number, EngineFixture::day(it.day), it.amount, it.vat,
                                    it.out ? 10 : 9);
            // Sets NumDocTov to a string-typed null so that the column holds SQL NULL, which the
            // count check below confirms.
            if (nullNumber)
                f.setGoods(doc, QStringLiteral("NumDocTov"),
                           QVariant(QMetaType::fromType<QString>()));
        }
        qint64 invoiceNumber = 0;
        for (const QString& i : invoices) {
            const Item it = item(i);
            // The invoice gets no number or date of its own, its day going in the last argument;
            // f.document then records a document of the same partner with the null or empty
            // number, as the Documents count below confirms.
            f.invoice(101, ++invoiceNumber, QVariant(), QDate(), it.amount, it.vat,
                      EngineFixture::day(it.day));
            f.document(101, invoiceNumber, number, EngineFixture::day(it.day));
        }
        for (const QString& n : notes) {
            const Item it = item(n);
            // Each note is written as two note lines on its day with day 31 as the second date,
            // one carrying the amount and the other the VAT.
            f.noteLine(101, QVariant(), QVariant(), EngineFixture::day(it.day),
                       EngineFixture::day(31), 7, 8, it.amount);
            f.noteLine(101, QVariant(), QVariant(), EngineFixture::day(it.day),
                       EngineFixture::day(31), 2, 8, it.vat);
        }
        // Checks that only the null case stored NULL before forming, so the two data rows really
        // cover both representations.
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM tbTovOt WHERE NumDocTov IS NULL").toInt(),
                 nullNumber ? documents.size() : 0);
        QCOMPARE(f.scalar("SELECT COUNT(*) FROM MainDataBase..Documents WHERE DocNumber IS NULL")
                     .toInt(),
                 nullNumber ? invoices.size() : 0);
        f.form();

        QStringList got;
        for (const QVariantMap& r : f.rows()) {
            const int kind = r.value("VidDoc").toInt();
            // VidDoc 1 reads as a goods document named by IdDoc, 7 as a note, and any other kind
            // as an invoice.
            const QString who = kind == 1   ? QStringLiteral("d") + text(r["IdDoc"])
                                : kind == 7 ? QStringLiteral("n")
                                            : QStringLiteral("i");
            got << QStringLiteral("%1 pr=%2 %3/%4 ch%5")
                       .arg(who, text(r["Pr"]), money(r["RasBezNDS"]), money(r["RasNDS"]),
                            text(r["Ch"]));
            if (kind == 7)
                QCOMPARE(r["NumDoc"].toString(), QStringLiteral("нет номера"));
        }
        // Sorted for the same reason as signatures(): the result's row order is not part of the
        // check.
        got.sort();
        QCOMPARE(got, expected);
    }

    // Marks: the batch never highlights, and a row without an invoice is never ticked by
    // the matching itself.
    void marksOnlyInvoicesThatAgree() {
        EngineFixture f;
        f.goods(101, "1", EngineFixture::day(3), 100, 20);
        f.invoice(101, 1, "1", EngineFixture::day(3), 100, 20);
        // Partner 102's document and partner 103's invoice share neither partner nor number, so
        // they stay apart, giving three rows in all.
        f.goods(102, "2", EngineFixture::day(4), 50, 10);
        f.invoice(103, 2, "3", EngineFixture::day(4), 70, 14);
        f.form();
        const auto rows = f.rows();
        QCOMPARE(rows.size(), 3);
        for (const QVariantMap& r : rows) {
            QCOMPARE(r["ChColor"].toInt(), 0);
            const bool agrees = r["RasBezNDS"].isNull() && r["RasNDS"].isNull();
            // Ch must be 1 exactly on rows that have an invoice and null differences: the 101 pair
            // is ticked, the lone 103 invoice with 70/14 and the lone 102 document are not.
            QCOMPARE(r["Ch"].toInt(), (!r["NSF"].isNull() && agrees) ? 1 : 0);
        }
    }
};

// Generates a main() that runs the slots with a QCoreApplication; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMatching)
#include "test_matching.moc"
