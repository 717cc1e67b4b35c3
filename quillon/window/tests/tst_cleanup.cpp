// The clean-up of leftovers from the reconciliation window, driven as a user would, on a fresh
// sample database with one settled invoice whose goods document lacks its number and one in
// status 5 whose note line does. The message boxes are recorded.
#include "widgets/datepicker.h"
#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/jobs/tcleartrashthread.h"
#include "window/ui/tfrmact1n.h"

#include "config/configfiles.h"
#include "db/batch.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/sending.h"
#include "grid/datagrid.h"
#include "lib/sampledb.h"
#include "testing/caserows.h"

#include <QFrame>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillon;
using Kind = widgets::MessageBoxes::Kind;

namespace {

const int kTimeout = 60000;
const QString kGoodsNsf = QStringLiteral("290000101-2025-0000000015");
const QString kNoteNsf = QStringLiteral("290000101-2025-0000000016");

// The sample's rows: documents of March 2025 of partner 101, invoice 15 reconciled earlier on
// goods document 1, invoice 16 in status 5 on a note line.
void addLeftovers(const QString& dir) {
    {
        sampledb::CaseRows rows(sampledb::open(dir, QStringLiteral("cleanup-setup")));
        rows.goods(101, QStringLiteral("15"), QDate(2025, 3, 3), 100, 20);
        rows.noteLine(101, QStringLiteral("16"), QVariant(), QDate(2025, 3, 4), QDate(2025, 3, 4),
                      7, 8, 50);
        rows.invoice(101, 15, QStringLiteral("15"), QDate(2025, 3, 3), 100, 20);
        rows.setInvoice(101, 15, QStringLiteral("sv"), 1);
        rows.invoice(101, 16, QStringLiteral("16"), QDate(2025, 3, 4), 50, 10, QDate(), 1,
                     QVariant(), 5);
    }
    db::closeConnection(QStringLiteral("cleanup-setup"));
}

// What a control showed while the job's message box was open.
struct WhileOpen {
    QString status;
    bool topEnabled = true;
    bool bottomEnabled = true;
    bool gridEnabled = true;
};

struct Session {
    Session() {
        sampledb::create(dir.path(), {});
        addLeftovers(dir.path());
        qputenv(config::kConfigDirVariable, dir.path().toLocal8Bit());
        window = std::make_unique<TfrmAct1N>(&dataModule, &boxes);
        window->FirstPicker->setDate(QDate(2025, 3, 1));
        window->SecPicker->setDate(QDate(2025, 3, 31));
        window->show();
        boxes.whileOpen = [this] {
            seen.append({window->BottomStatusBar->currentMessage(), window->TopPanel->isEnabled(),
                         window->BottomPanel->isEnabled(), window->SverkaDBGridEh->isEnabled()});
        };
    }

    // Presses the clean-up button and waits for its job to free itself.
    bool clearTrash() {
        QTest::mouseClick(window->ClearTrashBtn, Qt::LeftButton);
        if (!window->jobRunning())
            return false;
        // Locked at once, before the job's own lock arrives.
        if (window->TopPanel->isEnabled() || window->BottomPanel->isEnabled())
            return false;
        return QTest::qWaitFor([this] { return !window->jobRunning(); }, kTimeout);
    }

    bool form() {
        QSignalSpy finished(window.get(), &TfrmAct1N::FormationFinished);
        QTest::mouseClick(window->FormBtn, Qt::LeftButton);
        return window->jobRunning() && finished.wait(kTimeout) &&
               QTest::qWaitFor([this] { return !window->jobRunning(); }, 5000);
    }

    QString scalar(const QString& sql) {
        return dataModule.call([&](DbSession& s) {
            QSqlQuery q = db::exec(s.connection, sql);
            return q.next() ? q.value(0).toString() : QStringLiteral("none");
        });
    }
    // "sv NSF" of the goods document and of the note line, the marker's month left out.
    QString marks() {
        return scalar("SELECT CONCAT(t.sv, ' ', LEFT(t.NSF, 25), ' / ', s.sv, ' ', "
                      "LEFT(s.NSF, 25)) FROM tbTovOt t, tbSpravka s");
    }
    QString invoiceSv() {
        return scalar("SELECT CONCAT(MIN(sv), MAX(sv)) FROM MainDataBase..invoices");
    }

    bool unlocked() const {
        return window->TopPanel->isEnabled() && window->BottomPanel->isEnabled() &&
               window->SverkaDBGridEh->isEnabled() && window->PBar1->maximum() != 0;
    }

    QTemporaryDir dir;
    TSVDM dataModule;
    widgets::RecordingMessageBoxes boxes;
    std::unique_ptr<TfrmAct1N> window;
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
        QVERIFY(s.form());
        const int rows = s.window->SverkaDBGridEh->model()->shownRowCount();
        QVERIFY(rows > 0);
        s.boxes.boxes.clear();
        s.seen.clear();

        QVERIFY(s.clearTrash());
        QCOMPARE(s.boxes.boxes.size(), 1);
        QCOMPARE(s.boxes.boxes[0].kind, Kind::Information);
        QCOMPARE(s.boxes.texts()[0],
                 QStringLiteral("Уборка \"мусора\" из сверки завершена.\n\rУбрано товарных "
                                "документов - 1\n\rУбрано документов бух.справок - 1"));
        QCOMPARE(s.seen.size(), 1);
        QCOMPARE(s.seen[0].status, QStringLiteral("Идет уборка \"мусора\""));
        QVERIFY(!s.seen[0].topEnabled && !s.seen[0].bottomEnabled && !s.seen[0].gridEnabled);
        QCOMPARE(s.window->BottomStatusBar->currentMessage(), QStringLiteral("Уборка завершена"));
        QVERIFY(s.unlocked());
        QCOMPARE(s.marks(), "1 " + kGoodsNsf + " / 1 " + kNoteNsf);
        QCOMPARE(s.invoiceSv(), QStringLiteral("11"));
        QCOMPARE(s.window->SverkaDBGridEh->model()->shownRowCount(), rows);
    }

    // A failure half-way: rolled back, the error box with the failure's own text, and the
    // window usable again.
    void failureIsReported() {
        Session s;
        s.dataModule.call([](DbSession&) {
            db::observeSending([](const db::SentStatement& sent) {
                if (sent.statement.startsWith(QStringLiteral("UPDATE dbo.tbSpravka")))
                    throw db::DbError(QStringLiteral("Отказ сервера"));
            });
        });
        QVERIFY(s.clearTrash());
        s.dataModule.call([](DbSession&) { db::observeSending({}); });
        QCOMPARE(s.boxes.boxes.size(), 1);
        QCOMPARE(s.boxes.boxes[0].kind, Kind::Error);
        QCOMPARE(s.boxes.texts()[0], QStringLiteral("Ошибка при уборке \"мусора\": Отказ сервера"));
        QCOMPARE(s.window->BottomStatusBar->currentMessage(), QStringLiteral("Уборка завершена"));
        QVERIFY(s.unlocked());
        QCOMPARE(s.marks(), QStringLiteral("0  / 0 "));
        QCOMPARE(s.invoiceSv(), QStringLiteral("01"));

        // The button works again, now to the end.
        s.boxes.boxes.clear();
        QVERIFY(s.clearTrash());
        QCOMPARE(s.boxes.texts(Kind::Information).size(), 1);
        QCOMPARE(s.marks(), "1 " + kGoodsNsf + " / 1 " + kNoteNsf);
    }
};

QTEST_MAIN(TestCleanupWindow)
#include "tst_cleanup.moc"
