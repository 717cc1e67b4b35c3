// The clean-up of leftovers from the reconciliation window, driven as a user would, on a case
// with one settled invoice whose goods document lacks its number and one in status 5 whose note
// line does. The message boxes are recorded.
#include "window/tests/windowcase.h"

#include "db/dberror.h"
#include "db/sending.h"
#include "grid/datagrid.h"

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <memory>

using namespace quillon;
using Kind = widgets::MessageBoxes::Kind;

namespace {

const int kTimeout = 60000;
const QString kGoodsNsf = QStringLiteral("290000101-2025-0000000015");
const QString kNoteNsf = QStringLiteral("290000101-2025-0000000016");

// What the window showed while the job's message box was open.
struct WhileOpen {
    QString status;
    bool topEnabled = true;
    bool bottomEnabled = true;
    bool gridEnabled = true;
};

// The window over a case of partner 101 in March 2025: invoice 15 reconciled earlier on goods
// document 15 that lacks its number, invoice 16 in status 5 on a note line.
struct Session {
    Session() {
        sampledb::CaseRows& rows = folder.rows();
        rows.goods(101, QStringLiteral("15"), CaseFolder::day(3), 100, 20);
        rows.noteLine(101, QStringLiteral("16"), QVariant(), CaseFolder::day(4), CaseFolder::day(4),
                      7, 8, 50);
        rows.invoice(101, 15, QStringLiteral("15"), CaseFolder::day(3), 100, 20);
        rows.setInvoice(101, 15, QStringLiteral("sv"), 1);
        rows.invoice(101, 16, QStringLiteral("16"), CaseFolder::day(4), 50, 10, QDate(), 1,
                     QVariant(), 5);
        w = std::make_unique<WindowCase>(folder.path());
        w->boxes.whileOpen = [this] {
            TfrmAct1N* f = w->window.get();
            seen.append({f->BottomStatusBar->currentMessage(), f->TopPanel->isEnabled(),
                         f->BottomPanel->isEnabled(), f->SverkaDBGridEh->isEnabled()});
        };
    }

    // Presses the clean-up button and waits for its job to free itself.
    bool clearTrash() {
        TfrmAct1N* f = w->window.get();
        QTest::mouseClick(f->ClearTrashBtn, Qt::LeftButton);
        if (!f->jobRunning())
            return false;
        // Locked at once, before the job's own lock arrives.
        if (f->TopPanel->isEnabled() || f->BottomPanel->isEnabled())
            return false;
        return QTest::qWaitFor([f] { return !f->jobRunning(); }, kTimeout);
    }

    // "sv NSF" of the goods document and of the note line, the marker's month left out.
    QString marks() {
        return w
            ->scalar("SELECT CONCAT(t.sv, ' ', LEFT(t.NSF, 25), ' / ', s.sv, ' ', "
                     "LEFT(s.NSF, 25)) FROM tbTovOt t, tbSpravka s")
            .toString();
    }
    QString invoiceSv() {
        return w->scalar("SELECT CONCAT(MIN(sv), MAX(sv)) FROM MainDataBase..invoices").toString();
    }

    bool unlocked() const {
        TfrmAct1N* f = w->window.get();
        return f->TopPanel->isEnabled() && f->BottomPanel->isEnabled() &&
               f->SverkaDBGridEh->isEnabled() && f->PBar1->maximum() != 0;
    }

    CaseFolder folder;
    std::unique_ptr<WindowCase> w;
    QList<WhileOpen> seen;
};

} // namespace

class TestCleanupWindow : public QObject {
    Q_OBJECT

private slots:
    // The button runs the job: locked and busy while it works, the counts in an information
    // box, then "Уборка завершена" and the window usable again; the grid keeps what it showed.
    void cleansUp() {
        Session s;
        QVERIFY(s.w->form());
        const int rows = s.w->window->SverkaDBGridEh->model()->shownRowCount();
        QVERIFY(rows > 0);
        s.w->boxes.boxes.clear();
        s.seen.clear();

        QVERIFY(s.clearTrash());
        QCOMPARE(s.w->boxes.boxes.size(), 1);
        QCOMPARE(s.w->boxes.boxes[0].kind, Kind::Information);
        QCOMPARE(s.w->boxes.texts()[0],
                 QStringLiteral("Уборка \"мусора\" из сверки завершена.\n\rУбрано товарных "
                                "документов - 1\n\rУбрано документов бух.справок - 1"));
        QCOMPARE(s.seen.size(), 1);
        QCOMPARE(s.seen[0].status, QStringLiteral("Идет уборка \"мусора\""));
        QVERIFY(!s.seen[0].topEnabled && !s.seen[0].bottomEnabled && !s.seen[0].gridEnabled);
        QCOMPARE(s.w->window->BottomStatusBar->currentMessage(),
                 QStringLiteral("Уборка завершена"));
        QVERIFY(s.unlocked());
        QCOMPARE(s.marks(), "1 " + kGoodsNsf + " / 1 " + kNoteNsf);
        QCOMPARE(s.invoiceSv(), QStringLiteral("11"));
        QCOMPARE(s.w->window->SverkaDBGridEh->model()->shownRowCount(), rows);
    }

    // A failure half-way: rolled back, the error box with the failure's own text, and the
    // window usable again.
    void failureIsReported() {
        Session s;
        s.w->dataModule.call([](DbSession&) {
            db::observeSending([](const db::SentStatement& sent) {
                if (sent.statement.startsWith(QStringLiteral("UPDATE dbo.tbSpravka")))
                    throw db::DbError(QStringLiteral("Отказ сервера"));
            });
        });
        QVERIFY(s.clearTrash());
        s.w->dataModule.call([](DbSession&) { db::observeSending({}); });
        QCOMPARE(s.w->boxes.boxes.size(), 1);
        QCOMPARE(s.w->boxes.boxes[0].kind, Kind::Error);
        QCOMPARE(s.w->boxes.texts()[0],
                 QStringLiteral("Ошибка при уборке \"мусора\": Отказ сервера"));
        QCOMPARE(s.w->window->BottomStatusBar->currentMessage(),
                 QStringLiteral("Уборка завершена"));
        QVERIFY(s.unlocked());
        QCOMPARE(s.marks(), QStringLiteral("0  / 0 "));
        QCOMPARE(s.invoiceSv(), QStringLiteral("01"));

        // The button works again, now to the end.
        s.w->boxes.boxes.clear();
        QVERIFY(s.clearTrash());
        QCOMPARE(s.w->boxes.texts(Kind::Information).size(), 1);
        QCOMPARE(s.marks(), "1 " + kGoodsNsf + " / 1 " + kNoteNsf);
    }
};

QTEST_MAIN(TestCleanupWindow)
#include "tst_cleanup.moc"
