// The marking and posting batches of the export on small fixtures: rows of the result written
// by hand over a fresh sample database with its reference data (partners 101.., the VAT
// posting directory: 900 "68.2 01 / 18.1 20" flag 2, 900 "68.2 01 / 18.1 10" flag 1,
// 901 "68.2 01 / 18.2 20" flag 0).
#include "engine/tests/enginefixture.h"
#include "engine/tests/testhelpers.h"
#include "portal/portalsql.h"

#include "db/batch.h"
#include "db/dberror.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace quillon;

namespace {

const QDate kDay(2025, 3, 20);
const int kByn = 933;
const QString kNoDiff; // a row without differences keeps both empty

// Rows of the result written by hand, and what the batches made of the books.
class Books {
public:
    Books() { f.engine().createTables(); }

    // A row of #tbSver3 with the columns given, the others empty; returns its Id1.
    int row(const QVariantMap& columns) {
        QStringList names, params;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            params << QLatin1Char(':') + it.key();
        }
        f.exec(QStringLiteral("INSERT INTO #tbSver3 (%1) VALUES (%2)")
                   .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
               columns);
        return f.scalar(QStringLiteral("SELECT MAX(Id1) FROM #tbSver3")).toInt();
    }

    // A ticked (or not) row of a goods document and its invoice.
    int goodsRow(int idDoc, int ch, const QVariant& nsf, const QVariant& rasBezNds = {},
                 int direction = 9) {
        return row({{"VidDoc", 1},
                    {"IdDoc", idDoc},
                    {"IdTipDoc", direction},
                    {"Ch", ch},
                    {"NSF", nsf},
                    {"RasBezNDS", rasBezNds},
                    {"IdPlat", 101},
                    {"IdPlatsf", nsf.isNull() ? QVariant() : QVariant(101)}});
    }

    int noteRow(int numZap, int ch, const QVariant& nsf, const QVariant& rasNds = {}) {
        return row({{"VidDoc", 7},
                    {"IdDoc", numZap},
                    {"IdTipDoc", 9},
                    {"Ch", ch},
                    {"NSF", nsf},
                    {"RasNDS", rasNds},
                    {"IdPlat", 101},
                    {"IdPlatsf", nsf.isNull() ? QVariant() : QVariant(101)}});
    }

    // A goods document of partner 101 and a note line; their ids.
    int document(int direction = 9) {
        return f.goods(101, QStringLiteral("1"), EngineFixture::day(3), 100, 20, direction);
    }
    int note() {
        return f.noteLine(101, QStringLiteral("5"), QVariant(), EngineFixture::day(4),
                          EngineFixture::day(4), 7, 8, 50);
    }

    // "sv NSF" of a goods document or a note line.
    QString goodsMark(int idDoc) {
        return mark(QStringLiteral("SELECT sv, NSF FROM tbTovOt WHERE IdDoc = :id"), idDoc);
    }
    QString noteMark(int numZap) {
        return mark(QStringLiteral("SELECT sv, NSF FROM tbSpravka WHERE NumZap = :id"), numZap);
    }
    // "sv DateSv-set DateSpr" of an invoice of partner 101 in 2025.
    QString invoiceMark(qint64 number) {
        QSqlQuery q =
            db::exec(f.connection(),
                     QStringLiteral("SELECT sv, DateSv, DateSpr FROM MainDataBase..invoices "
                                    "WHERE IdSender = 101 AND CompilingYear = 2025 AND "
                                    "Number = :n"),
                     {{"n", number}});
        if (!q.next())
            return QStringLiteral("none");
        return QStringLiteral("%1 %2 %3")
            .arg(text(q.value(0)), q.value(1).isNull() ? "-" : "dated", text(q.value(2)));
    }

    void run(const QString& batch) { portalBatch(batch).run(f.connection()); }
    // A posting batch: its RowCount.
    int post(const QString& batch, const QDate& day = kDay) {
        QVariantMap values{{"DateSpr", day}, {"IdVal", kByn}};
        QSqlQuery q = portalBatch(batch).runAndSelect(f.connection(), values);
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Every posting line formed ("Y " or "N " before the number), one text each, sorted.
    QStringList postings() {
        QSqlQuery q = db::exec(
            f.connection(),
            QStringLiteral("SELECT NumBuhSpr, Mes, NumDoc, DataDoc, NumDocPart, DataDocPart, "
                           "IdPredpr, IdSchetSubSchetDt, PrizAuDt, IdSchetSubSchetKt, PrizAuKt, "
                           "Summ, PrizRej, Id$R, IdNDSDt, IdNDSKt, NSF FROM tbSpravka "
                           "WHERE NSF LIKE 'Y %' OR NSF LIKE 'N %'"));
        QStringList lines;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.record().count(); ++i)
                v << (i == 11 ? money(q.value(i)) : text(q.value(i)));
            lines << v.join(';');
        }
        lines.sort();
        return lines;
    }

    EngineFixture f;

private:
    QString mark(const QString& sql, int id) {
        QSqlQuery q = db::exec(f.connection(), sql, {{"id", id}});
        return q.next() ? QStringLiteral("%1 %2").arg(text(q.value(0)), text(q.value(1)))
                        : QStringLiteral("none");
    }
};

const QString kNsf12 = EngineFixture::nsf("290000101", 12);
const QString kNsf13 = EngineFixture::nsf("290000101", 13);

// The posting line of the directory row `account`/`analytic` (on 18.1 or 18.2) for the invoice
// row of the fixtures below.
QString posting(int note, int account, const QString& analytic, int ndsDt, int ndsKt,
                const QString& amount, const QString& marked, const QString& numDoc = "0042",
                const QDate& day = kDay) {
    return QStringLiteral("%1;%2;%3;2025-03-03;42;2025-03-03;101;10;01;%4;%5;%6;1;933;%7;%8;%9")
        .arg(note)
        .arg(day.toString(Qt::ISODate), numDoc)
        .arg(account)
        .arg(analytic, amount)
        .arg(ndsDt)
        .arg(ndsKt)
        .arg(marked);
}

} // namespace

class TestPortalBatches : public QObject {
    Q_OBJECT

private slots:
    void matchesMarkDocuments_data();
    void matchesMarkDocuments();
    void differencesMarkDocuments_data();
    void differencesMarkDocuments();
    void invoicesMarked_data();
    void invoicesMarked();

    void matchedPostingsByVatAccount();
    void matchedPostingsEveryFlagOfTheAccount();
    void matchedRowWithoutDirectoryRowGetsNone();
    void duplicateGuard_data();
    void duplicateGuard();
    void invoiceOnTwoRowsBooksVatOnce_data();
    void invoiceOnTwoRowsBooksVatOnce();
    void postingDateForEveryInvoiceOfTheClass_data();
    void postingDateForEveryInvoiceOfTheClass();
    void differingPostingsByFlag();
    void differingIdenticalLinesMerged();
};

// Under "совпадения": which documents qUpdSv marks, and with which number.
void TestPortalBatches::matchesMarkDocuments_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QVariant>("nsf");
    QTest::addColumn<QVariant>("difference");
    QTest::addColumn<QString>("partner"); // a ticked invoice row naming the document: "", or
                                          // "same"/"differs" for its own differences
    QTest::addColumn<QVariant>("partnerNsf");
    QTest::addColumn<QString>("mark");
    const QVariant none;
    const QVariant nsf = kNsf12;
    QTest::newRow("goods, ticked") << "goods" << 1 << nsf << none << "" << none << "1 " + kNsf12;
    QTest::newRow("goods, ticked, differs")
        << "goods" << 1 << nsf << QVariant(5.0) << "" << none << "0 null";
    QTest::newRow("goods, unticked") << "goods" << 0 << nsf << none << "" << none << "0 null";
    QTest::newRow("goods, wrong direction")
        << "goods-10" << 1 << nsf << none << "" << none << "0 null";
    QTest::newRow("goods, partner row, no own number")
        << "goods" << 0 << none << none << "same" << QVariant(kNsf13) << "1 " + kNsf13;
    QTest::newRow("goods, partner row, both numbered")
        << "goods" << 0 << nsf << none << "same" << QVariant(kNsf13) << "0 null";
    QTest::newRow("goods, partner row, own differences")
        << "goods" << 0 << none << QVariant(5.0) << "same" << QVariant(kNsf13) << "0 null";
    QTest::newRow("goods, partner row with differences counts")
        << "goods" << 0 << none << none << "differs" << QVariant(kNsf13) << "1 " + kNsf13;
    QTest::newRow("note, ticked") << "note" << 1 << nsf << none << "" << none << "1 " + kNsf12;
    QTest::newRow("note, ticked, differs")
        << "note" << 1 << nsf << QVariant(5.0) << "" << none << "0 null";
    QTest::newRow("note, partner row")
        << "note" << 0 << nsf << QVariant(5.0) << "same" << QVariant(kNsf13) << "1 " + kNsf13;
    QTest::newRow("note, partner row differs")
        << "note" << 0 << none << none << "differs" << QVariant(kNsf13) << "0 null";
}

void TestPortalBatches::matchesMarkDocuments() {
    QFETCH(QString, kind);
    QFETCH(int, ch);
    QFETCH(QVariant, nsf);
    QFETCH(QVariant, difference);
    QFETCH(QString, partner);
    QFETCH(QVariant, partnerNsf);
    QFETCH(QString, mark);
    Books b;
    const bool goods = kind.startsWith("goods");
    const int id = goods ? b.document() : b.note();
    const int rowId = goods ? b.goodsRow(id, ch, nsf, difference, kind == "goods-10" ? 10 : 9)
                            : b.noteRow(id, ch, nsf, difference);
    b.f.exec("UPDATE #tbSver3 SET NumDoc = '1' WHERE Id1 = :id", {{"id", rowId}});
    if (!partner.isEmpty())
        b.row({{"Ch", 1},
               {"NSF", partnerNsf},
               {"NumDocsf", "1"},
               {"IdPlatsf", 101},
               {"IdTipDoc", 9},
               {"RasNDS", partner == "differs" ? QVariant(3.0) : QVariant()}});
    b.run("qUpdSv");
    QCOMPARE(goods ? b.goodsMark(id) : b.noteMark(id), mark);
}

// Under "расхождения": which documents qUpdSv2 marks, and with which number.
void TestPortalBatches::differencesMarkDocuments_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QVariant>("nsf");
    QTest::addColumn<QVariant>("difference");
    QTest::addColumn<QString>("partner"); // "", "differs", "same", "differs-10" (other direction)
    QTest::addColumn<QString>("mark");
    const QVariant none;
    const QVariant nsf = kNsf12;
    const QVariant diff(5.0);
    QTest::newRow("goods, ticked, differs") << "goods" << 1 << nsf << diff << ""
                                            << "1 " + kNsf12;
    QTest::newRow("goods, ticked, agrees") << "goods" << 1 << nsf << none << ""
                                           << "0 earlier";
    QTest::newRow("goods, partner row differs") << "goods" << 0 << none << none << "differs"
                                                << "1 " + kNsf13;
    QTest::newRow("goods, partner row agrees") << "goods" << 0 << none << none << "same"
                                               << "0 earlier";
    QTest::newRow("goods, partner row of the other direction")
        << "goods" << 0 << none << none << "differs-10"
        << "0 earlier";
    QTest::newRow("goods without invoice: number cleared") << "goods" << 1 << none << none << ""
                                                           << "1 null";
    QTest::newRow("note, ticked, differs") << "note" << 1 << nsf << diff << ""
                                           << "1 " + kNsf12;
    QTest::newRow("note, partner row differs") << "note" << 0 << nsf << none << "differs"
                                               << "1 " + kNsf13;
    QTest::newRow("note, partner row of the other direction")
        << "note" << 0 << none << none << "differs-10"
        << "1 " + kNsf13;
    QTest::newRow("note without invoice: number kept") << "note" << 1 << none << none << ""
                                                       << "1 earlier";
    QTest::newRow("note, unticked") << "note" << 0 << nsf << diff << ""
                                    << "0 earlier";
}

void TestPortalBatches::differencesMarkDocuments() {
    QFETCH(QString, kind);
    QFETCH(int, ch);
    QFETCH(QVariant, nsf);
    QFETCH(QVariant, difference);
    QFETCH(QString, partner);
    QFETCH(QString, mark);
    Books b;
    const bool goods = kind == "goods";
    const int id = goods ? b.document() : b.note();
    if (goods)
        b.f.setGoods(id, "NSF", "earlier");
    else
        b.f.setNote(id, "NSF", "earlier");
    const int rowId =
        goods ? b.goodsRow(id, ch, nsf, difference) : b.noteRow(id, ch, nsf, difference);
    b.f.exec("UPDATE #tbSver3 SET NumDoc = '1' WHERE Id1 = :id", {{"id", rowId}});
    if (!partner.isEmpty())
        b.row({{"Ch", 1},
               {"NSF", kNsf13},
               {"NumDocsf", "1"},
               {"IdPlatsf", 101},
               {"IdTipDoc", partner == "differs-10" ? 10 : 9},
               {"RasBezNDS", partner.startsWith("differs") ? QVariant(-3.0) : QVariant()}});
    b.run("qUpdSv2");
    QCOMPARE(goods ? b.goodsMark(id) : b.noteMark(id), mark);
}

// qUpdSv1 and qUpdSv3: the invoices of the ticked rows of their class, found by sender and by
// the year and number read from the invoice number; a malformed number ends nothing.
void TestPortalBatches::invoicesMarked_data() {
    QTest::addColumn<QString>("batch");
    QTest::addColumn<int>("ch");
    QTest::addColumn<QVariant>("difference");
    QTest::addColumn<QString>("nsf");
    QTest::addColumn<int>("sender");
    QTest::addColumn<bool>("marked");
    QTest::newRow("matches, ticked") << "qUpdSv1" << 1 << QVariant() << kNsf12 << 101 << true;
    QTest::newRow("matches, unticked") << "qUpdSv1" << 0 << QVariant() << kNsf12 << 101 << false;
    QTest::newRow("matches, row differs")
        << "qUpdSv1" << 1 << QVariant(1.0) << kNsf12 << 101 << false;
    QTest::newRow("matches, other sender")
        << "qUpdSv1" << 1 << QVariant() << kNsf12 << 102 << false;
    QTest::newRow("matches, other year")
        << "qUpdSv1" << 1 << QVariant() << EngineFixture::nsf("290000101", 12, 2024) << 101
        << false;
    QTest::newRow("differences, ticked")
        << "qUpdSv3" << 1 << QVariant(1.0) << kNsf12 << 101 << true;
    QTest::newRow("differences, row agrees")
        << "qUpdSv3" << 1 << QVariant() << kNsf12 << 101 << false;
    for (const char* bad :
         {"290000101-20x5-0000000012", "290000101-2025-00000000x2", "290000101-2025-", "290000101",
          "290000101-2025-+000000012", "290000101-2025-00000 0012"}) {
        QTest::addRow("matches, malformed %s", bad)
            << "qUpdSv1" << 1 << QVariant() << QString(bad) << 101 << false;
        QTest::addRow("differences, malformed %s", bad)
            << "qUpdSv3" << 1 << QVariant(1.0) << QString(bad) << 101 << false;
    }
}

void TestPortalBatches::invoicesMarked() {
    QFETCH(QString, batch);
    QFETCH(int, ch);
    QFETCH(QVariant, difference);
    QFETCH(QString, nsf);
    QFETCH(int, sender);
    QFETCH(bool, marked);
    Books b;
    b.f.invoice(101, 12, "1", EngineFixture::day(3), 100, 20);
    b.row({{"Ch", ch}, {"NSF", nsf}, {"IdPlatsf", sender}, {"Number", 12}, {"RasNDS", difference}});
    // A well-formed row of another invoice is marked whatever the malformed one holds.
    b.f.invoice(101, 13, "2", EngineFixture::day(3), 10, 2);
    b.row({{"Ch", 1},
           {"NSF", kNsf13},
           {"IdPlatsf", 101},
           {"Number", 13},
           {"RasNDS", batch == "qUpdSv3" ? QVariant(1.0) : QVariant()}});
    b.run(batch);
    QCOMPARE(b.invoiceMark(12), marked ? QString("1 dated null") : QString("0 - null"));
    QCOMPARE(b.invoiceMark(13), QString("1 dated null"));
}

namespace {

// A ticked invoice row without differences on the VAT account 18.1 with VAT at 20 and 10 %.
QVariantMap matchedInvoiceRow(const QString& nsf = kNsf12, qint64 number = 12) {
    return {{"Ch", 1},
            {"NSF", nsf},
            {"IdPlatsf", 101},
            {"Number", number},
            {"NumDoc1", "0042"},
            {"NumDoc2", "42"},
            {"DateDocsf", "2025-03-03"},
            {"IdSchetNDS", 1},
            {"SumNDSsf", 25.0},
            {"SumNDS20", 20.0},
            {"SumNDS10", 5.0}};
}

} // namespace

void TestPortalBatches::matchedPostingsByVatAccount() {
    Books b;
    b.f.invoice(101, 12, "42", EngineFixture::day(3), 125, 25);
    b.row(matchedInvoiceRow());
    // Not of this class: a row with differences and an unticked row.
    QVariantMap differs = matchedInvoiceRow(kNsf13, 13);
    differs["RasNDS"] = 1.0;
    b.row(differs);
    QVariantMap unticked = matchedInvoiceRow(EngineFixture::nsf("290000101", 14), 14);
    unticked["Ch"] = 0;
    b.row(unticked);
    QCOMPARE(b.post("qFormProv1"), 2);
    QCOMPARE(b.postings(), (QStringList{posting(900, 1, "10", 3, 2, "5.00", "Y " + kNsf12),
                                        posting(900, 1, "20", 3, 3, "20.00", "Y " + kNsf12)}));
    QCOMPARE(b.invoiceMark(12), QString("0 - 2025-03-20"));
}

// Several rate flags on one VAT account: one posting per flag with an amount, the invoice's
// total under flag 0 as well. Without a number as booked, the invoice's number is written.
void TestPortalBatches::matchedPostingsEveryFlagOfTheAccount() {
    Books b;
    b.f.exec("INSERT INTO tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt) "
             "VALUES (10, 1, '01', 'ВСЕ', 0, 902, 3, 1), (10, 1, '01', '25', 3, 900, 3, 4)");
    QVariantMap r = matchedInvoiceRow();
    r.remove("NumDoc1");
    b.row(r);
    QCOMPARE(b.post("qFormProv1"), 3);
    QCOMPARE(b.postings(),
             (QStringList{posting(900, 1, "10", 3, 2, "5.00", "Y " + kNsf12, "42"),
                          posting(900, 1, "20", 3, 3, "20.00", "Y " + kNsf12, "42"),
                          posting(902, 1, "ВСЕ", 3, 1, "25.00", "Y " + kNsf12, "42")}));
}

void TestPortalBatches::matchedRowWithoutDirectoryRowGetsNone() {
    Books b;
    b.f.invoice(101, 12, "42", EngineFixture::day(3), 125, 25);
    QVariantMap r = matchedInvoiceRow();
    r["IdSchetNDS"] = 15; // no directory row on this account
    b.row(r);
    QCOMPARE(b.post("qFormProv1"), 0);
    QVERIFY(b.postings().isEmpty());
    // Without a posting no invoice is dated.
    QCOMPARE(b.invoiceMark(12), QString("0 - null"));
}

// The same invoice exported again on the same day books nothing new; on another day, or in
// another currency, it books again. The marker and the amount are no part of the guard.
void TestPortalBatches::duplicateGuard_data() {
    QTest::addColumn<QString>("batch");
    QTest::addColumn<QDate>("secondDay");
    QTest::addColumn<QString>("change"); // a statement run between the two runs
    QTest::addColumn<int>("second");
    QTest::newRow("matches, same day") << "qFormProv1" << kDay << "" << 0;
    QTest::newRow("matches, another day") << "qFormProv1" << kDay.addDays(1) << "" << 2;
    QTest::newRow("matches, amount changed")
        << "qFormProv1" << kDay << "UPDATE #tbSver3 SET SumNDS20 = 21" << 0;
    QTest::newRow("matches, marker changed")
        << "qFormProv1" << kDay << "UPDATE tbSpravka SET NSF = CONCAT('N ', SUBSTRING(NSF, 3, 25))"
        << 0;
    QTest::newRow("matches, other number as booked")
        << "qFormProv1" << kDay << "UPDATE #tbSver3 SET NumDoc1 = '0043'" << 2;
    QTest::newRow("matches, without number as booked, twice")
        << "qFormProv1" << kDay << "UPDATE #tbSver3 SET NumDoc1 = NULL, NumDoc2 = NULL" << 2;
    QTest::newRow("differences, same day") << "qFormProv2" << kDay << "" << 0;
    QTest::newRow("differences, another day") << "qFormProv2" << kDay.addDays(-1) << "" << 3;
}

void TestPortalBatches::duplicateGuard() {
    QFETCH(QString, batch);
    QFETCH(QDate, secondDay);
    QFETCH(QString, change);
    QFETCH(int, second);
    Books b;
    QVariantMap r = matchedInvoiceRow();
    if (batch == "qFormProv2")
        r["RasBezNDS"] = 7.0;
    b.row(r);
    const int first = b.post(batch);
    QCOMPARE(first, batch == "qFormProv2" ? 3 : 2);
    if (change.contains("NumDoc2 = NULL")) {
        // Empty numbers compare as the same: the first run of this row books, the next not.
        b.f.exec(change);
        QCOMPARE(b.post(batch), second);
        QCOMPARE(b.post(batch), 0);
        return;
    }
    if (!change.isEmpty())
        b.f.exec(change);
    QCOMPARE(b.post(batch, secondDay), second);
    QCOMPARE(b.postings().size(), first + second);
}

// An invoice naming two documents stands on two ticked rows, each with its whole VAT: the VAT
// is booked once, from the first row; both documents are marked and the invoice dated.
void TestPortalBatches::invoiceOnTwoRowsBooksVatOnce_data() {
    QTest::addColumn<bool>("differences");
    QTest::newRow("matches") << false;
    QTest::newRow("differences") << true;
}

void TestPortalBatches::invoiceOnTwoRowsBooksVatOnce() {
    QFETCH(bool, differences);
    Books b;
    b.f.invoice(101, 12, "42", EngineFixture::day(3), 125, 25);
    const int doc1 = b.document();
    const int doc2 = b.document();
    for (int doc : {doc1, doc2}) {
        QVariantMap r = matchedInvoiceRow();
        r["VidDoc"] = 1;
        r["IdDoc"] = doc;
        r["IdTipDoc"] = 9;
        r["NumDoc1"] = doc == doc1 ? "0042" : "0043";
        if (differences)
            r["RasBezNDS"] = 50.0;
        b.row(r);
    }
    const QString prefix = differences ? "qUpdSv2" : "qUpdSv";
    b.run(prefix);
    b.run(differences ? "qUpdSv3" : "qUpdSv1");
    const QString marker = differences ? "N " : "Y ";
    if (differences) {
        // The one directory row of each flag: 10 % and 20 % on 18.1, the total on 18.2.
        QCOMPARE(b.post("qFormProv2"), 3);
        QCOMPARE(b.postings(),
                 (QStringList{posting(900, 1, "10", 3, 2, "5.00", marker + kNsf12),
                              posting(900, 1, "20", 3, 3, "20.00", marker + kNsf12),
                              posting(901, 2, "20", 3, 3, "25.00", marker + kNsf12)}));
    } else {
        QCOMPARE(b.post("qFormProv1"), 2);
        QCOMPARE(b.postings(),
                 (QStringList{posting(900, 1, "10", 3, 2, "5.00", marker + kNsf12),
                              posting(900, 1, "20", 3, 3, "20.00", marker + kNsf12)}));
    }
    QCOMPARE(b.goodsMark(doc1), "1 " + kNsf12);
    QCOMPARE(b.goodsMark(doc2), "1 " + kNsf12);
    QCOMPARE(b.invoiceMark(12), QString("1 dated 2025-03-20"));
}

// Once a posting is booked, every invoice of the ticked rows of the class is dated, also one
// without a posting; invoices of the other class or of unticked rows are not.
void TestPortalBatches::postingDateForEveryInvoiceOfTheClass_data() {
    QTest::addColumn<QString>("batch");
    QTest::newRow("matches") << "qFormProv1";
    QTest::newRow("differences") << "qFormProv2";
}

void TestPortalBatches::postingDateForEveryInvoiceOfTheClass() {
    QFETCH(QString, batch);
    Books b;
    const QVariant diff = batch == "qFormProv2" ? QVariant(4.0) : QVariant();
    for (qint64 n : {12, 13, 14, 15})
        b.f.invoice(101, n, "42", EngineFixture::day(3), 125, 25);
    QVariantMap booked = matchedInvoiceRow();
    booked["RasNDS"] = diff;
    b.row(booked);
    QVariantMap zeroVat = matchedInvoiceRow(kNsf13, 13);
    for (const char* c : {"SumNDSsf", "SumNDS20", "SumNDS10"})
        zeroVat[c] = 0.0;
    zeroVat["RasNDS"] = diff;
    b.row(zeroVat);
    QVariantMap otherClass = matchedInvoiceRow(EngineFixture::nsf("290000101", 14), 14);
    otherClass["RasNDS"] = diff.isNull() ? QVariant(4.0) : QVariant();
    b.row(otherClass);
    QVariantMap unticked = matchedInvoiceRow(EngineFixture::nsf("290000101", 15), 15);
    unticked["Ch"] = 0;
    unticked["RasNDS"] = diff;
    b.row(unticked);
    QVERIFY(b.post(batch) > 0);
    QCOMPARE(b.invoiceMark(12), QString("0 - 2025-03-20"));
    QCOMPARE(b.invoiceMark(13), QString("0 - 2025-03-20"));
    QCOMPARE(b.invoiceMark(14), QString("0 - null"));
    QCOMPARE(b.invoiceMark(15), QString("0 - null"));
}

// Rows with differences: each rate on the first directory row of its flag (lowest id), not
// by the row's VAT account; a row without an invoice gets nothing.
void TestPortalBatches::differingPostingsByFlag() {
    Books b;
    // A later row of flag 2 on another account is never taken.
    b.f.exec("INSERT INTO tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt) "
             "VALUES (10, 2, '01', '20b', 2, 905, 3, 3)");
    QVariantMap r = matchedInvoiceRow();
    r["RasBezNDS"] = -3.0;
    r["IdSchetNDS"] = 15; // no directory row on this account: no matter here
    b.row(r);
    b.row({{"Ch", 1}, {"RasBezNDS", 9.0}, {"SumNDSsf", 9.0}, {"IdSchetNDS", 1}});
    QCOMPARE(b.post("qFormProv2"), 3);
    QCOMPARE(b.postings(), (QStringList{posting(900, 1, "10", 3, 2, "5.00", "N " + kNsf12),
                                        posting(900, 1, "20", 3, 3, "20.00", "N " + kNsf12),
                                        posting(901, 2, "20", 3, 3, "25.00", "N " + kNsf12)}));
}

// Two flags that give identical lines: one line for the differences, two for the matches.
void TestPortalBatches::differingIdenticalLinesMerged() {
    Books b;
    b.f.exec("DELETE FROM tbSFProvNDS");
    b.f.exec("INSERT INTO tbSFProvNDS (idDT, idKT, AUDT, AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt) "
             "VALUES (10, 1, '01', '20', 0, 900, 3, 3), (10, 1, '01', '20', 2, 900, 3, 3)");
    QVariantMap r = matchedInvoiceRow();
    r["SumNDSsf"] = 20.0;
    r["SumNDS10"] = QVariant();
    b.row(r);
    QCOMPARE(b.post("qFormProv1"), 2);
    b.f.exec("DELETE FROM tbSpravka");
    b.f.exec("UPDATE #tbSver3 SET RasBezNDS = 1");
    QCOMPARE(b.post("qFormProv2"), 1);
    QCOMPARE(b.postings(), QStringList{posting(900, 1, "20", 3, 3, "20.00", "N " + kNsf12)});
}

QTEST_GUILESS_MAIN(TestPortalBatches)
#include "test_portal_batches.moc"
