// The clean-up of leftovers on small fixtures: a fresh sample database with its reference data
// (the own company 1 and its second registration 2, partners 101..113, the goods pair 41.1/60.1
// and the services pair 44.1/60.1 with Prizn 0, their VAT pairs with Prizn 1) and the few
// documents, note lines and invoices of each case, all of March 2025.
#include "cleanup/trashcleanup.h"
#include "cleanup/trashreport.h"
#include "engine/tests/enginefixture.h"
#include "engine/tests/testhelpers.h"

#include "db/batch.h"
#include "db/dberror.h"
#include "db/sending.h"

#include <QSqlQuery>
#include <QtTest>

using namespace quillon;

namespace {

// Accounts of the reference data.
const int kAcc18_1 = 1, kAcc41_1 = 3, kAcc42_1 = 6, kAcc44_1 = 7, kAcc60_1 = 8;

// The invoice number of a partner's invoice: partner n has the taxpayer number "29" + n.
QString nsfOf(qint64 number, int sender = 101) {
    return sampledb::CaseRows::nsf(QStringLiteral("29%1").arg(sender, 7, 10, QLatin1Char('0')),
                                   number);
}

QString monthText(const QDate& day) {
    return QStringLiteral("%1").arg(day.month(), 2, 10, QLatin1Char('0'));
}

// Fails the statement of the batch that begins with `line` as the server would refuse it, on
// the calling thread, while it lives.
class FailingStatement {
public:
    explicit FailingStatement(const QString& line) {
        db::observeSending([line](const db::SentStatement& sent) {
            if (db::Batch::firstLine(sent.statement).startsWith(line))
                throw db::DbError(QStringLiteral("Отказ сервера"));
        });
    }
    ~FailingStatement() { db::observeSending({}); }
    FailingStatement(const FailingStatement&) = delete;
    FailingStatement& operator=(const FailingStatement&) = delete;
};

} // namespace

class TestTrashCleanup : public QObject {
    Q_OBJECT

    std::unique_ptr<EngineFixture> f;
    // The months of the marker a run may write: the current one when it started and ended.
    QStringList months_;

    TrashCounts run() {
        months_ = QStringList{monthText(QDate::currentDate())};
        const TrashCounts counts = clearTrash(f->connection());
        months_ << monthText(QDate::currentDate());
        return counts;
    }

    // "sv NSF" of a goods document or a note line, the month of a clean-up's marker shown "MM".
    QString goodsMark(int idDoc) {
        return mark(QStringLiteral("SELECT sv, NSF FROM tbTovOt WHERE IdDoc = :id"), idDoc);
    }
    QString noteMark(int numZap) {
        return mark(QStringLiteral("SELECT sv, NSF FROM tbSpravka WHERE NumZap = :id"), numZap);
    }
    QString mark(const QString& sql, int id) {
        QSqlQuery q = db::exec(f->connection(), sql, {{"id", id}});
        if (!q.next())
            return QStringLiteral("none");
        QString nsf = text(q.value(1));
        for (const QString& m : months_)
            if (nsf.size() == 28 && nsf.endsWith(QLatin1Char(' ') + m))
                nsf = nsf.left(26) + QStringLiteral("MM");
        return text(q.value(0)) + QLatin1Char(' ') + nsf;
    }
    int invoiceSv(qint64 number, int sender = 101) {
        return f
            ->scalar(QStringLiteral("SELECT sv FROM MainDataBase..invoices WHERE IdSender = "
                                    ":s AND CompilingYear = 2025 AND Number = :n"),
                     {{"s", sender}, {"n", number}})
            .toInt();
    }
    // A leftover: an invoice of a partner reconciled earlier, or in status 5, on a document.
    QString leftover(qint64 number, const QString& docNumber, const QDate& docDate = day(3),
                     double vat = 20, bool status5 = false, int sender = 101) {
        const QString nsf = f->invoice(sender, number, docNumber, docDate, 100, vat, QDate(), 1,
                                       QVariant(), status5 ? 5 : 1);
        if (!status5)
            f->setInvoice(sender, number, QStringLiteral("sv"), 1);
        return nsf;
    }
    int goods(const QString& number, const QDate& date = day(3), int direction = 9) {
        return f->goods(101, number, date, 100, 20, direction);
    }
    int note(const QString& number, const QDate& date = day(4), double amount = 100) {
        return f->noteLine(101, number, QVariant(), date, date, kAcc44_1, kAcc60_1, amount);
    }
    static QDate day(int d) { return EngineFixture::day(d); }
    QString marked(qint64 number, int sender = 101) {
        return QStringLiteral("1 ") + nsfOf(number, sender) + " MM";
    }

private slots:
    void init() { f = std::make_unique<EngineFixture>(); }
    void cleanup() { f.reset(); }

    // Nothing settled without its document: nothing changes and both counts are 0.
    void nothingToClean() {
        const int doc = goods(QStringLiteral("7"));
        f->invoice(101, 7, QStringLiteral("7"), day(3), 100, 20); // not reconciled yet
        const TrashCounts c = run();
        QCOMPARE(c.goods, 0);
        QCOMPARE(c.notes, 0);
        QCOMPARE(goodsMark(doc), QStringLiteral("0 null"));
        QCOMPARE(invoiceSv(7), 0);
        QCOMPARE(trashReportMessage(c),
                 QStringLiteral("Уборка \"мусора\" из сверки завершена.\n\rУбрано товарных "
                                "документов - 0\n\rУбрано документов бух.справок - 0"));
    }

    // A reconciled invoice, or one in status 5, addressed to the company or to its second
    // registration, finds its document; one addressed to another company is none of ours.
    void marksTheDocument_data() {
        QTest::addColumn<bool>("status5");
        QTest::addColumn<int>("recipient");
        QTest::addColumn<int>("marks");
        QTest::newRow("reconciled") << false << 1 << 1;
        QTest::newRow("status 5") << true << 1 << 1;
        QTest::newRow("to the second registration") << false << 2 << 1;
        QTest::newRow("to another company") << true << 113 << 0;
    }
    void marksTheDocument() {
        QFETCH(bool, status5);
        QFETCH(int, recipient);
        QFETCH(int, marks);
        const int doc = goods(QStringLiteral("15"));
        leftover(15, QStringLiteral("15"), day(3), 20, status5);
        f->setInvoice(101, 15, QStringLiteral("IdRecipient"), recipient);
        const TrashCounts c = run();
        QCOMPARE(c.goods, marks);
        QCOMPARE(c.notes, 0);
        QCOMPARE(goodsMark(doc), marks ? marked(15) : QStringLiteral("0 null"));
        // A status-5 invoice that found its document is reconciled now.
        QCOMPARE(invoiceSv(15), status5 && !marks ? 0 : 1);
    }

    // The invoice's number on a document or note line already, bare or with the month of an
    // earlier clean-up: no leftover, and the unmarked document of that number stays as it is.
    void numberAlreadyStands_data() {
        QTest::addColumn<bool>("onNote");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("bare on a goods document") << false << "";
        QTest::newRow("with the month on a goods document") << false << " 11";
        QTest::newRow("bare on a note line") << true << "";
        QTest::newRow("with the month on a note line") << true << " 01";
    }
    void numberAlreadyStands() {
        QFETCH(bool, onNote);
        QFETCH(QString, suffix);
        const QString nsf = leftover(21, QStringLiteral("21"));
        const int markedId = onNote ? note(QStringLiteral("99")) : goods(QStringLiteral("99"));
        const QString table = onNote ? "tbSpravka" : "tbTovOt";
        const QString key = onNote ? "NumZap" : "IdDoc";
        f->exec(QStringLiteral("UPDATE %1 SET sv = 1, NSF = :nsf WHERE %2 = :id").arg(table, key),
                {{"nsf", nsf + suffix}, {"id", markedId}});
        const int doc = goods(QStringLiteral("21"));
        const TrashCounts c = run();
        QCOMPARE(c.goods, 0);
        QCOMPARE(c.notes, 0);
        QCOMPARE(goodsMark(doc), QStringLiteral("0 null"));
    }

    // What one run marked is no leftover for the next: it marks nothing more.
    void secondRunMarksNothing() {
        const int doc = goods(QStringLiteral("30"));
        const int line = note(QStringLiteral("31"));
        const int spare = goods(QStringLiteral("30")); // a second fitting document
        leftover(30, QStringLiteral("30"));
        leftover(31, QStringLiteral("31"), day(4), 20, true);
        TrashCounts c = run();
        QCOMPARE(c.goods, 1);
        QCOMPARE(c.notes, 1);
        c = run();
        QCOMPARE(c.goods, 0);
        QCOMPARE(c.notes, 0);
        QCOMPARE(goodsMark(doc), marked(30));
        QCOMPARE(noteMark(line), marked(31));
        QCOMPARE(goodsMark(spare), QStringLiteral("0 null"));
        QCOMPARE(invoiceSv(31), 1);
    }

    // Several documents, several status rows, several invoices on one document: the lowest id is
    // marked, once, and counted once; a document found by several invoices takes the lowest
    // number.
    void markedOnceByTheLowestId() {
        const int first = goods(QStringLiteral("40"));
        const int second = goods(QStringLiteral("40"), day(20));
        leftover(40, QStringLiteral("40"));
        // A second status row, and a second invoice naming the same document.
        f->exec(QStringLiteral("INSERT INTO MainDataBase..history (IdSender, CompilingYear, "
                               "Number, InvStatus) VALUES (101, 2025, 40, 2)"));
        leftover(41, QStringLiteral("40"));
        const int line1 = note(QStringLiteral("42"));
        const int line2 = note(QStringLiteral("42"));
        leftover(42, QStringLiteral("42"), day(4));
        const TrashCounts c = run();
        QCOMPARE(c.goods, 1);
        QCOMPARE(c.notes, 1);
        QCOMPARE(goodsMark(first), marked(40));
        QCOMPARE(goodsMark(second), QStringLiteral("0 null"));
        QCOMPARE(noteMark(line1), marked(42));
        QCOMPARE(noteMark(line2), QStringLiteral("0 null"));
    }

    // A note line is only sought for an invoice that found no goods document.
    void goodsDocumentBeforeNoteLines() {
        const int doc = goods(QStringLiteral("50"));
        const int line = note(QStringLiteral("50"), day(3));
        const int other = note(QStringLiteral("51"), day(3));
        leftover(50, QStringLiteral("50"));
        leftover(51, QStringLiteral("51"));
        const TrashCounts c = run();
        QCOMPARE(c.goods, 1);
        QCOMPARE(c.notes, 1);
        QCOMPARE(goodsMark(doc), marked(50));
        QCOMPARE(noteMark(line), QStringLiteral("0 null"));
        QCOMPARE(noteMark(other), marked(51));
    }

    // Only the goods amount makes a candidate: a document whose sum lines lie on VAT pairs only
    // or on no pair of the directory is none; nor is a note line on such a pair, one not in
    // force, or one that is reconciled or carries a number already.
    void candidates_data() {
        QTest::addColumn<bool>("onNote");
        QTest::addColumn<int>("debit");
        QTest::addColumn<int>("credit");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("found");
        QTest::newRow("goods pair") << false << kAcc41_1 << kAcc60_1 << "" << QVariant() << true;
        QTest::newRow("VAT pair only")
            << false << kAcc18_1 << kAcc60_1 << "" << QVariant() << false;
        QTest::newRow("no pair") << false << kAcc42_1 << kAcc60_1 << "" << QVariant() << false;
        QTest::newRow("note, services pair")
            << true << kAcc44_1 << kAcc60_1 << "" << QVariant() << true;
        QTest::newRow("note, VAT pair") << true << 2 << kAcc60_1 << "" << QVariant() << false;
        QTest::newRow("note, no pair") << true << kAcc42_1 << kAcc60_1 << "" << QVariant() << false;
        QTest::newRow("note not in force")
            << true << kAcc44_1 << kAcc60_1 << "PrizRej" << QVariant(0) << false;
        QTest::newRow("note reconciled")
            << true << kAcc44_1 << kAcc60_1 << "sv" << QVariant(1) << false;
        QTest::newRow("note with a number") << true << kAcc44_1 << kAcc60_1 << "NSF"
                                            << QVariant("N 290000101-2025-0000000060") << false;
        QTest::newRow("note without a mark")
            << true << kAcc44_1 << kAcc60_1 << "sv" << QVariant(QMetaType::fromType<int>()) << true;
        QTest::newRow("document without a mark") << false << kAcc41_1 << kAcc60_1 << "sv"
                                                 << QVariant(QMetaType::fromType<int>()) << true;
    }
    void candidates() {
        QFETCH(bool, onNote);
        QFETCH(int, debit);
        QFETCH(int, credit);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(bool, found);
        int id = 0;
        if (onNote) {
            id = f->noteLine(101, QStringLiteral("60"), QVariant(), day(3), day(3), debit, credit,
                             100);
            if (!column.isEmpty())
                f->setNote(id, column, value);
        } else {
            id = f->goods(101, QStringLiteral("60"), day(3), 0, QVariant());
            f->exec(QStringLiteral("DELETE FROM tbSumTovOt WHERE IdDoc = :id"), {{"id", id}});
            f->goodsLine(id, debit, credit, 100);
            if (!column.isEmpty())
                f->setGoods(id, column, value);
        }
        leftover(60, QStringLiteral("60"));
        const TrashCounts c = run();
        QCOMPARE(onNote ? c.notes : c.goods, found ? 1 : 0);
        QCOMPARE(onNote ? c.goods : c.notes, 0);
        if (found)
            QCOMPARE(onNote ? noteMark(id) : goodsMark(id), marked(60));
    }

    // Dates match by month and year, not by day; the direction follows the invoice's VAT:
    // incoming only when it is positive, so zero VAT matches an outgoing document.
    void dateAndDirection_data() {
        QTest::addColumn<QDate>("docDate");
        QTest::addColumn<int>("direction");
        QTest::addColumn<double>("vat");
        QTest::addColumn<bool>("found");
        QTest::newRow("another day of the month") << QDate(2025, 3, 31) << 9 << 20.0 << true;
        QTest::newRow("the month before") << QDate(2025, 2, 3) << 9 << 20.0 << false;
        QTest::newRow("a year later") << QDate(2026, 3, 3) << 9 << 20.0 << false;
        QTest::newRow("zero VAT, outgoing") << day(3) << 10 << 0.0 << true;
        QTest::newRow("zero VAT, incoming") << day(3) << 9 << 0.0 << false;
        QTest::newRow("negative VAT, outgoing") << day(3) << 10 << -20.0 << true;
        QTest::newRow("positive VAT, outgoing") << day(3) << 10 << 20.0 << false;
    }
    void dateAndDirection() {
        QFETCH(QDate, docDate);
        QFETCH(int, direction);
        QFETCH(double, vat);
        QFETCH(bool, found);
        const int doc = goods(QStringLiteral("70"), docDate, direction);
        const int line = note(QStringLiteral("70"), docDate, direction == 9 ? 100 : -100);
        leftover(70, QStringLiteral("70"), day(10), vat);
        const TrashCounts c = run();
        QCOMPARE(c.goods, found ? 1 : 0);
        QCOMPARE(goodsMark(doc), found ? marked(70) : QStringLiteral("0 null"));
        // Not found as a goods document, not found as a note line of the same kind either.
        QCOMPARE(c.notes, 0);
        QCOMPARE(noteMark(line), QStringLiteral("0 null"));
    }

    // An invoice that found nothing stays as it was: reconciled, or in status 5 unreconciled.
    void foundNothing_data() {
        QTest::addColumn<bool>("status5");
        QTest::newRow("reconciled") << false;
        QTest::newRow("status 5") << true;
    }
    void foundNothing() {
        QFETCH(bool, status5);
        goods(QStringLiteral("81"));
        leftover(80, QStringLiteral("80"), day(3), 20, status5);
        const TrashCounts c = run();
        QCOMPARE(c.goods, 0);
        QCOMPARE(c.notes, 0);
        QCOMPARE(invoiceSv(80), status5 ? 0 : 1);
    }

    // Numbers are compared normalised on both sides; a number that does not convert, or would
    // overflow a decimal, stays as written instead of ending the clean-up.
    void numbers_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<bool>("found");
        QTest::newRow("leading zeros") << "00123"
                                       << "123" << true;
        QTest::newRow("blank and point inside") << "12 3"
                                                << "1.23" << true;
        QTest::newRow("negative") << "-007"
                                  << "-7" << true;
        QTest::newRow("letters") << "A-12"
                                 << "a-12" << true;
        QTest::newRow("letters differ") << "A-12"
                                        << "A-13" << false;
        QTest::newRow("exponent") << "1e5"
                                  << "1e5" << true;
        QTest::newRow("currency") << "$5"
                                  << "5" << false;
        const QString digits40 = QString(40, QLatin1Char('9'));
        QTest::newRow("forty digits") << digits40 << digits40 << true;
        QTest::newRow("forty digits, leading zero")
            << QStringLiteral("0") + digits40 << digits40 << false;
        QTest::newRow("thirty-eight digits, leading zeros")
            << QStringLiteral("00") + QString(36, QLatin1Char('9')) << QString(36, QLatin1Char('9'))
            << true;
        QTest::newRow("forty digits, leading zeros")
            << QStringLiteral("00") + QString(38, QLatin1Char('9')) << QString(38, QLatin1Char('9'))
            << false;
    }
    void numbers() {
        QFETCH(QString, book);
        QFETCH(QString, invoice);
        QFETCH(bool, found);
        // The goods document of one partner, the note line of another.
        const int doc = goods(book);
        const int line =
            f->noteLine(102, book, QVariant(), day(3), day(3), kAcc44_1, kAcc60_1, 100);
        leftover(90, invoice);
        leftover(91, invoice, day(3), 20, false, 102);
        const TrashCounts c = run();
        QCOMPARE(c.goods, found ? 1 : 0);
        QCOMPARE(c.notes, found ? 1 : 0);
        QCOMPARE(goodsMark(doc), found ? marked(90) : QStringLiteral("0 null"));
        QCOMPARE(noteMark(line), found ? marked(91, 102) : QStringLiteral("0 null"));
    }

    // A failure at any point rolls the whole clean-up back, its working tables with it; the
    // next run starts afresh.
    void failureRollsBack_data() {
        QTest::addColumn<QString>("statement");
        QTest::newRow("marking the note lines") << "UPDATE dbo.tbSpravka";
        QTest::newRow("reconciling the invoices") << "UPDATE MainDataBase..invoices";
        QTest::newRow("the result row") << "SELECT :RowT";
    }
    void failureRollsBack() {
        QFETCH(QString, statement);
        const int doc = goods(QStringLiteral("100"));
        const int line = note(QStringLiteral("101"));
        leftover(100, QStringLiteral("100"), day(3), 20, true);
        leftover(101, QStringLiteral("101"), day(4), 20, true);
        {
            FailingStatement failing(statement);
            try {
                run();
                QFAIL("the clean-up did not fail");
            } catch (const db::DbError& e) {
                QCOMPARE(e.message(), QStringLiteral("Отказ сервера"));
                QCOMPARE(e.batch(), QStringLiteral("qMusor"));
            }
        }
        QCOMPARE(goodsMark(doc), QStringLiteral("0 null"));
        QCOMPARE(noteMark(line), QStringLiteral("0 null"));
        QCOMPARE(invoiceSv(100), 0);
        QCOMPARE(invoiceSv(101), 0);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::exec(f->connection(), "SELECT 1 FROM #M"));
        const TrashCounts c = run();
        QCOMPARE(c.goods, 1);
        QCOMPARE(c.notes, 1);
        QCOMPARE(invoiceSv(100), 1);
    }

    // The lines of the report, as the window and the command line give them.
    void report() {
        QCOMPARE(trashReportLines({12, 3}), QStringList({"Уборка \"мусора\" из сверки завершена.",
                                                         "Убрано товарных документов - 12",
                                                         "Убрано документов бух.справок - 3"}));
        QCOMPARE(trashErrorPrefix(), QStringLiteral("Ошибка при уборке \"мусора\": "));
    }
};

QTEST_GUILESS_MAIN(TestTrashCleanup)
#include "test_trash_cleanup.moc"
