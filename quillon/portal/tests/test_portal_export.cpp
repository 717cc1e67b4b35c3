// The export step by step on formed reconciliations of a fresh sample database and on real
// temporary folders: the files of each case of the decision table, the counters, the protocol,
// the ticks, the marks and postings of the one transaction, and what a failure leaves.
#include "engine/tests/enginefixture.h"
#include "portal/portalexport.h"
#include "portal/postingdate.h"

#include "db/batch.h"
#include "db/dberror.h"
#include "files/fileoperations.h"
#include "invoice/invoicenumber.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

const QDate kDay(2025, 3, 20);
const int kByn = 933;

// Disk files whose copies fail on demand.
class SwitchedFiles : public files::DiskFiles {
public:
    SwitchedFiles() : files::DiskFiles(false) {}
    bool failCopies = false;

protected:
    bool write(QFileDevice& file, const char* data, qint64 size) override {
        return !failCopies && files::DiskFiles::write(file, data, size);
    }
};

// A sample database, the three invoice folders and an export over them.
struct Case {
    Case() {
        for (const char* f : {"in", "out", "sent"})
            QDir(dir.path()).mkdir(QString::fromLatin1(f));
        folders = {dir.filePath("in") + "/", dir.filePath("out") + "/", dir.filePath("sent") + "/"};
    }

    // A goods document of partner 101 and its invoice, agreeing, with VAT at 20 %.
    QString matched(qint64 number, const QString& docNumber, double cost, double vat,
                    double bookedVat = -1) {
        docs << f.goods(101, docNumber, EngineFixture::day(3), cost,
                        bookedVat < 0 ? vat : bookedVat);
        const QString nsf = f.invoice(101, number, docNumber, EngineFixture::day(3), cost, vat);
        f.roster(101, number, 1, 20, vat);
        return nsf;
    }

    void put(const QString& folder, const QString& nsf) {
        QFile file(folder + invoice::fileName(nsf));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<signed>" + nsf.toUtf8() + "</signed>");
    }
    bool has(const QString& folder, const QString& nsf) const {
        return QFileInfo::exists(folder + invoice::fileName(nsf));
    }

    // An export of the filter from the invoice list to the transaction, files and all, as a
    // program without a window runs it; the protocol and the counters stay in the export.
    PortalExport& exportClass(ResultFilter filter, const QDate& postingDate = kDay) {
        runs.emplace_back(std::make_unique<PortalExport>(filter, folders, files));
        PortalExport& e = *runs.back();
        for (const QString& nsf : e.selectInvoices(f.connection()))
            e.exportInvoice(f.connection(), nsf);
        e.markAndPost(f.connection(), postingDate, kByn);
        return e;
    }

    QString goodsMark(int idDoc) {
        QSqlQuery q = db::exec(f.connection(), "SELECT sv, NSF FROM tbTovOt WHERE IdDoc = :id",
                               {{"id", idDoc}});
        return q.next() ? QStringLiteral("%1 %2")
                              .arg(q.value(0).toInt())
                              .arg(q.value(1).isNull() ? "null" : q.value(1).toString())
                        : "none";
    }
    int invoiceSv(qint64 number) {
        return f
            .scalar("SELECT sv FROM MainDataBase..invoices WHERE IdSender = 101 AND "
                    "Number = :n",
                    {{"n", number}})
            .toInt();
    }
    int postings() {
        return f.scalar("SELECT COUNT(*) FROM tbSpravka WHERE NSF LIKE 'Y %' OR NSF LIKE 'N %'")
            .toInt();
    }
    int ticks(const QString& nsf) {
        return f.scalar("SELECT SUM(Ch) FROM #tbSver3 WHERE NSF = :n", {{"n", nsf}}).toInt();
    }

    EngineFixture f;
    QTemporaryDir dir;
    InvoiceFolders folders;
    SwitchedFiles files;
    QList<int> docs;
    std::vector<std::unique_ptr<PortalExport>> runs;
};

} // namespace

Q_DECLARE_METATYPE(quillon::ResultFilter)

class TestPortalExport : public QObject {
    Q_OBJECT

private slots:
    void oneInvoiceFile_data();
    void oneInvoiceFile();
    void invoiceOnSeveralRowsMovedOnce();
    void noFileExportedBatchesStillCommit();
    void writeBackOfTicks_data();
    void writeBackOfTicks();
    void invoiceListByClass();
    void onlyTheTwoClassesExport();
    void withoutPostingDateNoPostings();
    void postingDateChecks();
    void markAllOfAClass();
    void failureInsideTheTransactionRollsBack();
};

// Each case of the decision table on a formed reconciliation: the protocol line, the counters,
// where the file ends, and whether the document and the invoice are marked.
void TestPortalExport::oneInvoiceFile_data() {
    QTest::addColumn<QStringList>("placed"); // folders holding the file before
    QTest::addColumn<bool>("copyFails");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("exported");
    QTest::addColumn<QStringList>("after"); // folders holding it after
    QTest::newRow("incoming") << QStringList{"in"} << false << "  - выгружена (RecV1,RecV3)" << true
                              << QStringList{"out"};
    QTest::newRow("incoming and outgoing")
        << QStringList{"in", "out"} << false << "  - выгружена (RecV1,RecV3)" << true
        << QStringList{"out"};
    QTest::newRow("copy fails") << QStringList{"in", "out"} << true
                                << "  - не выгружена (RecV1,RecV3)" << false << QStringList{"in"};
    QTest::newRow("outgoing only")
        << QStringList{"out"} << false << "  - выгружена (RecV3)" << true << QStringList{"out"};
    QTest::newRow("sent only") << QStringList{"sent"} << false << "  - выгружена (RecV3)" << true
                               << QStringList{"sent"};
    QTest::newRow("nowhere") << QStringList{} << false << "  - нет xml-файла для ЭСЧФ" << false
                             << QStringList{};
}

void TestPortalExport::oneInvoiceFile() {
    QFETCH(QStringList, placed);
    QFETCH(bool, copyFails);
    QFETCH(QString, suffix);
    QFETCH(bool, exported);
    QFETCH(QStringList, after);
    Case c;
    const QString nsf = c.matched(12, "42", 100, 20);
    const QMap<QString, QString> folder{
        {"in", c.folders.incoming}, {"out", c.folders.outgoing}, {"sent", c.folders.sent}};
    for (const QString& p : placed)
        c.put(folder[p], nsf);
    c.f.form();
    QCOMPARE(c.ticks(nsf), 1); // the selection ticked the agreeing row
    c.files.failCopies = copyFails;

    const PortalExport& e = c.exportClass(ResultFilter::Matches);
    QCOMPARE(e.protocol(), QStringList{nsf + suffix});
    QCOMPARE(e.counts().exported, exported ? 1 : 0);
    QCOMPARE(e.counts().notExported, exported ? 0 : 1);
    for (const QString p : {"in", "out", "sent"})
        QVERIFY2(c.has(folder[p], nsf) == after.contains(p), qPrintable(p));
    // An invoice whose file did not go loses its tick and is neither marked nor posted.
    QCOMPARE(c.ticks(nsf), exported ? 1 : 0);
    QCOMPARE(c.goodsMark(c.docs[0]), exported ? "1 " + nsf : QString("0 null"));
    QCOMPARE(c.invoiceSv(12), exported ? 1 : 0);
    QCOMPARE(c.postings(), exported ? 1 : 0);
    QCOMPARE(e.counts().postings, exported ? 1 : 0);
}

// An invoice naming two documents stands on two ticked rows: the first row moves its file, the
// second finds it in the outgoing folder; both count and are written to the protocol, both
// documents are marked, and the VAT is booked once.
void TestPortalExport::invoiceOnSeveralRowsMovedOnce() {
    Case c;
    c.docs << c.f.goods(101, "1", EngineFixture::day(3), 100, 20)
           << c.f.goods(101, "2", EngineFixture::day(3), 200, 40);
    const QString nsf = c.f.invoice(101, 12, "1", EngineFixture::day(3), 300, 60);
    c.f.document(101, 12, "2", EngineFixture::day(3));
    c.f.roster(101, 12, 1, 20, 60);
    c.put(c.folders.incoming, nsf);
    c.f.form();
    markClass(c.f.connection(), ResultFilter::Differences, true);
    QCOMPARE(c.ticks(nsf), 2);

    const PortalExport& e = c.exportClass(ResultFilter::Differences);
    QCOMPARE(e.protocol(),
             (QStringList{nsf + "  - выгружена (RecV1,RecV3)", nsf + "  - выгружена (RecV3)"}));
    QCOMPARE(e.counts().exported, 2);
    QCOMPARE(e.counts().notExported, 0);
    QVERIFY(c.has(c.folders.outgoing, nsf));
    QVERIFY(!c.has(c.folders.incoming, nsf));
    QCOMPARE(c.goodsMark(c.docs[0]), "1 " + nsf);
    QCOMPARE(c.goodsMark(c.docs[1]), "1 " + nsf);
    QCOMPARE(c.invoiceSv(12), 1);
    // 60 at 20 % on the flag-2 row and the total on the flag-0 row, once each.
    QCOMPARE(e.counts().postings, 2);
    QCOMPARE(
        c.f.scalar("SELECT ROUND(SUM(Summ), 2) FROM tbSpravka WHERE NSF = :n", {{"n", "N " + nsf}})
            .toDouble(),
        120.0);
}

// An invoice list whose files are all missing still commits the marks of the class, here a
// ticked document without an invoice; nothing counts as exported.
void TestPortalExport::noFileExportedBatchesStillCommit() {
    Case c;
    const QString nsf = c.matched(12, "42", 100, 20, 15); // booked VAT differs
    const int lone = c.f.goods(102, "77", EngineFixture::day(4), 50, 10);
    c.f.form();
    markClass(c.f.connection(), ResultFilter::Differences, true);
    const int loneRow =
        c.f.scalar("SELECT Id1 FROM #tbSver3 WHERE IdDoc = :d AND NSF IS NULL", {{"d", lone}})
            .toInt();
    QVERIFY(loneRow > 0);
    PortalExport tick(ResultFilter::Differences, c.folders, c.files);
    tick.writeBackTicks(c.f.connection(), {{loneRow, true}});

    const PortalExport& e = c.exportClass(ResultFilter::Differences);
    QCOMPARE(e.protocol(), QStringList{nsf + "  - нет xml-файла для ЭСЧФ"});
    QCOMPARE(e.counts().exported, 0);
    QCOMPARE(e.counts().notExported, 1);
    QVERIFY(!e.counts().formsAgain());
    QCOMPARE(c.goodsMark(lone), QString("1 null"));
    QCOMPARE(c.goodsMark(c.docs[0]), QString("0 null"));
    QCOMPARE(c.invoiceSv(12), 0);
}

// The ticks of the grid go back to the result: under "совпадения" only rows with an invoice,
// under "расхождения" every row.
void TestPortalExport::writeBackOfTicks_data() {
    QTest::addColumn<ResultFilter>("filter");
    QTest::addColumn<bool>("withInvoice");
    QTest::addColumn<bool>("writes");
    QTest::newRow("matches, invoice") << ResultFilter::Matches << true << true;
    QTest::newRow("matches, no invoice") << ResultFilter::Matches << false << false;
    QTest::newRow("differences, invoice") << ResultFilter::Differences << true << true;
    QTest::newRow("differences, no invoice") << ResultFilter::Differences << false << true;
}

void TestPortalExport::writeBackOfTicks() {
    QFETCH(ResultFilter, filter);
    QFETCH(bool, withInvoice);
    QFETCH(bool, writes);
    Case c;
    const QString a = c.matched(12, "42", 100, 20);
    const QString b = c.matched(13, "43", 100, 20);
    c.f.form();
    PortalExport e(filter, c.folders, c.files);
    QCOMPARE(e.writesBack(withInvoice), writes);
    const int rowA = c.f.scalar("SELECT Id1 FROM #tbSver3 WHERE NSF = :n", {{"n", a}}).toInt();
    const int rowB = c.f.scalar("SELECT Id1 FROM #tbSver3 WHERE NSF = :n", {{"n", b}}).toInt();
    e.writeBackTicks(c.f.connection(), {{rowA, false}, {rowB, true}});
    QCOMPARE(c.ticks(a), 0);
    QCOMPARE(c.ticks(b), 1);
}

// Each class lists the invoice numbers of its ticked rows, one per row; the class's line is
// one of two fixed texts.
void TestPortalExport::invoiceListByClass() {
    Case c;
    const QString agrees = c.matched(12, "42", 100, 20);
    const QString differs = c.matched(13, "43", 100, 20, 19);
    const QString unticked = c.matched(14, "44", 100, 20);
    c.f.form();
    c.f.exec("UPDATE #tbSver3 SET Ch = 1 WHERE NSF = :n", {{"n", differs}});
    c.f.exec("UPDATE #tbSver3 SET Ch = 0 WHERE NSF = :n", {{"n", unticked}});
    PortalExport matches(ResultFilter::Matches, c.folders, c.files);
    PortalExport differences(ResultFilter::Differences, c.folders, c.files);
    QCOMPARE(matches.selectInvoices(c.f.connection()), QStringList{agrees});
    QCOMPARE(differences.selectInvoices(c.f.connection()), QStringList{differs});
    QVERIFY(PortalExport::invoiceListText(ResultFilter::Matches)
                .endsWith("\nand IsNull(RasBezNDS,0)=0 and IsNull(RasNDS,0)=0"));
    QVERIFY(PortalExport::invoiceListText(ResultFilter::Differences)
                .endsWith("\nand (IsNull(RasBezNDS,0)<>0 or IsNull(RasNDS,0)<>0)"));
}

void TestPortalExport::onlyTheTwoClassesExport() {
    Case c;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             PortalExport(ResultFilter::All, c.folders, c.files));
}

// Without a posting date the marks are made and no posting is booked.
void TestPortalExport::withoutPostingDateNoPostings() {
    Case c;
    const QString nsf = c.matched(12, "42", 100, 20);
    c.put(c.folders.incoming, nsf);
    c.f.form();
    const PortalExport& e = c.exportClass(ResultFilter::Matches, QDate());
    QCOMPARE(e.counts().exported, 1);
    QCOMPARE(e.counts().postings, 0);
    QCOMPARE(c.postings(), 0);
    QCOMPARE(c.invoiceSv(12), 1);
}

// The directory and the closed months as the posting-date dialog asks them (February 2025 is
// closed in the fixture); the date text as the window keeps it.
void TestPortalExport::postingDateChecks() {
    Case c;
    QVERIFY(postingDirectoryFilled(c.f.connection()));
    QVERIFY(monthClosed(c.f.connection(), QDate(2025, 2, 1)));
    QVERIFY(monthClosed(c.f.connection(), QDate(2025, 2, 28)));
    QVERIFY(!monthClosed(c.f.connection(), QDate(2025, 3, 1)));
    QVERIFY(!monthClosed(c.f.connection(), QDate(2024, 2, 10)));
    c.f.exec("DELETE FROM tbSFProvNDS");
    QVERIFY(!postingDirectoryFilled(c.f.connection()));
    QCOMPARE(postingDateText(QDate(2025, 3, 7)), QString("07.03.2025"));
    QCOMPARE(postingDateOf("07.03.2025"), QDate(2025, 3, 7));
    QVERIFY(!postingDateOf(QString()).isValid());
    QCOMPARE(closedPeriodMessage(),
             QString("     Период закрыт!\n\r  Добавление проводок невозможно!"));
}

// "пометить все" and "отменить все" touch only the rows of their class with an invoice.
void TestPortalExport::markAllOfAClass() {
    Case c;
    const QString agrees = c.matched(12, "42", 100, 20);
    const QString differs = c.matched(13, "43", 100, 20, 19);
    c.f.goods(102, "77", EngineFixture::day(4), 50, 10); // no invoice
    c.f.form();
    auto ticked = [&] { return c.f.scalar("SELECT COUNT(*) FROM #tbSver3 WHERE Ch = 1").toInt(); };
    QCOMPARE(ticked(), 1);
    markClass(c.f.connection(), ResultFilter::Differences, true);
    QCOMPARE(c.ticks(differs), 1);
    QCOMPARE(ticked(), 2);
    markClass(c.f.connection(), ResultFilter::Matches, false);
    QCOMPARE(c.ticks(agrees), 0);
    QCOMPARE(ticked(), 1);
    markClass(c.f.connection(), ResultFilter::All, false);
    QCOMPARE(ticked(), 1);
}

// A failure inside the transaction undoes every mark and posting of this export, the moved
// files stay moved; the next export finds them in the outgoing folder and marks their
// documents.
void TestPortalExport::failureInsideTheTransactionRollsBack() {
    Case c;
    const QString a = c.matched(12, "42", 100, 20);
    const QString b = c.matched(13, "43", 100, 20);
    c.put(c.folders.incoming, a);
    c.put(c.folders.incoming, b);
    c.f.form();
    // The books refuse the invoices' update, after the documents were marked.
    QSqlQuery trigger(c.f.connection());
    QVERIFY(trigger.exec("CREATE TRIGGER MainDataBase.tr_refuse BEFORE UPDATE ON invoices "
                         "BEGIN SELECT RAISE(ABORT, 'Отказ сервера'); END"));
    try {
        c.exportClass(ResultFilter::Matches);
        QFAIL("the export went through");
    } catch (const db::DbError& e) {
        QVERIFY2(e.message().contains("Отказ сервера"), qPrintable(e.message()));
    }
    QCOMPARE(c.runs.back()->counts().exported, 2);
    QCOMPARE(c.runs.back()->counts().postings, 0);
    QCOMPARE(c.goodsMark(c.docs[0]), QString("0 null"));
    QCOMPARE(c.goodsMark(c.docs[1]), QString("0 null"));
    QCOMPARE(c.invoiceSv(12), 0);
    QCOMPARE(c.postings(), 0);
    QVERIFY(c.has(c.folders.outgoing, a) && c.has(c.folders.outgoing, b));
    QVERIFY(!c.has(c.folders.incoming, a) && !c.has(c.folders.incoming, b));

    QVERIFY(trigger.exec("DROP TRIGGER MainDataBase.tr_refuse"));
    const PortalExport& again = c.exportClass(ResultFilter::Matches);
    QCOMPARE(again.protocol(),
             (QStringList{a + "  - выгружена (RecV3)", b + "  - выгружена (RecV3)"}));
    QCOMPARE(again.counts().exported, 2);
    QCOMPARE(c.goodsMark(c.docs[0]), "1 " + a);
    QCOMPARE(c.goodsMark(c.docs[1]), "1 " + b);
    QCOMPARE(c.invoiceSv(13), 1);
    QCOMPARE(c.postings(), 2);
}

QTEST_GUILESS_MAIN(TestPortalExport)
#include "test_portal_export.moc"
