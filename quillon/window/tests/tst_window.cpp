// The reconciliation window driven as a user would, on a generated sample database.
#include "window/tests/sampledata.h"
#include "window/tests/windowcase.h"

#include "widgets/application.h"
#include "widgets/datepicker.h"
#include "widgets/lockwaitdialog.h"
#include "widgets/radiogroup.h"
#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/ui/tfrmact1n.h"

#include "config/configfiles.h"
#include "db/batch.h"
#include "grid/datagrid.h"
#include "grid/footerbar.h"
#include "lib/sampledb.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace quillon;

namespace {

// In milliseconds, two minutes: how long a QSignalSpy waits for FormationFinished, so a slow
// machine does not fail a formation that is still working.
const int kFormTimeout = 120000;

// The order matters: totals() puts sum i at column i + 1, and filterShowsRowsAndSums compares
// footer field i with sums[i].
const QStringList kSumFields = {"SumBezNDSsf", "SumNDSsf", "SumSNDSsf", "SumBezNDS",
                                "SumNDS",      "SumSNDS",  "RasBezNDS", "RasNDS"};

// One window on its own data module, over the configuration folder `dir`, for the sample's
// period.
struct Session : WindowCase {
    // The period runs from the sample's period start to its today, so a formation without other
    // dates covers the sample's documents.
    explicit Session(const QString& dir)
        : WindowCase(dir, SampleData::periodStart(), SampleData::today()) {}

    // Makes the window the active one, so that it gets the keys typed.
    bool activate() {
        QApplication::setActiveWindow(window.get());
        // setActiveWindow may not take effect at once; qWaitForWindowActive waits for it and
        // returns false if it never happens, which callers check with QVERIFY.
        return QTest::qWaitForWindowActive(window.get());
    }

    // Rows and the eight sums of #tbSver3 under a condition, computed by the database.
    struct Totals {
        // -1 marks a query that gave no row, so a test comparing rows with 0 fails instead of
        // passing.
        int rows = -1;
        QList<double> sums;
    };
    // The condition is pasted into the SQL as it stands; totals("1 = 1") gives SELECT COUNT(*),
    // ROUND(IsNull(SUM(SumBezNDSsf), 0), 2), ... FROM #tbSver3 WHERE 1 = 1. It runs through call()
    // because #tbSver3 belongs to the database thread's connection.
    Totals totals(const QString& where) {
        QString sql = QStringLiteral("SELECT COUNT(*)");
        for (const QString& f : kSumFields)
            sql += QStringLiteral(", ROUND(IsNull(SUM(%1), 0), 2)").arg(f);
        sql += QStringLiteral(" FROM #tbSver3 WHERE ") + where;
        return dataModule.call([&](DbSession& s) {
            QSqlQuery q = db::exec(s.connection, sql);
            Totals t;
            // Without a row, t keeps rows at -1 and an empty list of sums.
            if (q.next()) {
                t.rows = q.value(0).toInt();
                // Column 0 holds the count, so the sums start at column 1.
                for (int i = 0; i < kSumFields.size(); ++i)
                    t.sums << q.value(i + 1).toDouble();
            }
            return t;
        });
    }

    grid::GridModel* model() const { return window->SverkaDBGridEh->model(); }
};

// Types text into a control key by key, as the user's keyboard would (Cyrillic included).
void typeText(QWidget* control, const QString& text) {
    // Each character is sent as a press and a release carrying the text with Key_unknown, so
    // characters that have no Qt key code, Cyrillic ones among them, still arrive as typed text.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A database file held locked as another program would: a sqlite3 shell's BEGIN EXCLUSIVE.
class FileLock {
public:
    explicit FileLock(const QString& path) {
        // The file is opened read-write without a create flag, so a missing file leaves the lock
        // off; locked_ is true only when both the open and BEGIN EXCLUSIVE succeed.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK)
            locked_ = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLock() {
        // The transaction is rolled back before the connection is closed.
        release();
        sqlite3_close(db_);
    }
    bool isLocked() const { return locked_; }
    // From any thread.
    void release() {
        // exchange makes release work once: a second call, or the valve's thread and the test
        // racing, runs ROLLBACK only a single time.
        if (locked_.exchange(false))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    // Stays null if sqlite3_open_v2 does not set it.
    sqlite3* db_ = nullptr;
    // Atomic because release() may run on the valve's thread.
    std::atomic<bool> locked_{false};
};

// Releases a lock if the code under test still waits for it after a while, so that a test
// that fails does not hang; the test then sees that the valve had to open.
class Valve {
public:
    // The thread starts at construction and waits up to `seconds` for close(); if the time runs
    // out first it marks the valve open and releases the lock. The lambda keeps a reference to
    // lock, so the lock must outlive the valve.
    Valve(FileLock& lock, int seconds)
        : thread_([this, &lock, seconds] {
              std::unique_lock<std::mutex> hold(mutex_);
              // The predicate covers a close() that comes before the wait starts and spurious
              // wakeups; wait_for returns false only when the time ran out with closed_ still
              // false.
              if (!done_.wait_for(hold, std::chrono::seconds(seconds),
                                  [this] { return closed_; })) {
                  opened_ = true;
                  lock.release();
              }
          }) {}
    // Closing here joins the thread, so the lock it refers to is not touched after the valve goes.
    ~Valve() { close(); }
    // The code under test is through: the valve stays shut. Returns whether it had opened.
    bool close() {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            // Set under the mutex, so the waiting thread cannot miss it between checking the flag
            // and going to sleep.
            closed_ = true;
        }
        done_.notify_all();
        // A second close(), as from the destructor after an explicit one, finds the thread already
        // joined and skips the join.
        if (thread_.joinable())
            thread_.join();
        // True means the code under test would have hung: the lock had to be forced open.
        return opened_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool closed_ = false;
    // Written on the valve's thread and read by close() after the join.
    std::atomic<bool> opened_{false};
    // Declared last, so the mutex, the condition and the flags already exist when the thread
    // starts using them.
    std::thread thread_;
};

// The dialog of a wait for a locked database, when one is shown.
widgets::LockWaitDialog* shownLockWait() {
    // Returns the first visible lock-wait dialog, or nullptr when none is shown, so tests use it
    // both to find the dialog and to check that it has gone.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<widgets::LockWaitDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
}

// A wait that the tests never let run out: only a cancel ends it.
const int kEndlessWaitMs = 10 * 60 * 1000;

bool sameMoney(double a, double b) {
    // Compares to the cent: 12.341 and 12.338 both round to 1234 and count as the same amount.
    return std::llround(a * 100.0) == std::llround(b * 100.0);
}

} // namespace

// All slots share one sample; the tests that delete, lock or damage files work on a copy in a
// QTemporaryDir, so the shared sample stays intact for the rest.
class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startReadsConfigurationAndLists();
    void startFailure_data();
    void startFailure();
    void layoutAtStart();
    void topPanelControlsSideBySide_data();
    void topPanelControlsSideBySide();
    void partnerListOpensByItsArrow();
    void typedPartner_data();
    void typedPartner();
    void searchedPartnerOutsideTheList();
    void typedDatesReachTheFormation_data();
    void typedDatesReachTheFormation();
    void calendarsSpeakRussian();
    void footerDirectlyUnderTheRows();
    void invoiceNumbersFitTheirColumns_data();
    void invoiceNumbersFitTheirColumns();
    void lockedDatabaseAtStart_data();
    void lockedDatabaseAtStart();
    void lockedDatabaseDuringFormation();
    void closingWhileWaitingForALock();
    void wrongPeriodRefused_data();
    void wrongPeriodRefused();
    void formationRunsInBackgroundAndFillsGrid();
    void windowRespondsWhileDatabaseThreadIsBusy();
    void chosenPartnerReachesTheBatch();
    void failingBatchReportsErrorInStatusBar();
    void formingTwiceReplacesResult();
    void filterShowsRowsAndSums_data();
    void filterShowsRowsAndSums();
    void filterSwitchingBackHidesTicks();
    void emptyResultSaysNoInformation();
    void resultThatCannotBeOpenedIsReported();
    void markerPaintsRowYellow();
    void sortMarkingSortsAndKeepsCurrentRow();
    void enterMovesFocus_data();
    void enterMovesFocus();
    void modifiedEnterOnButtonsStartsFormation_data();
    void modifiedEnterOnButtonsStartsFormation();
    void closingDuringFormationEndsCleanly_data();
    void closingDuringFormationEndsCleanly();

private:
    std::unique_ptr<SampleData> sample_;
};

void TestWindow::initTestCase() {
    // The application name is set before any window exists; layoutAtStart checks it.
    widgets::setUpApplication(QStringLiteral("Сверка ЭСЧФ"));
    // The sample is built once, before every slot, and its validity is checked at once with the
    // sample's own error text.
    sample_ = std::make_unique<SampleData>(400);
    QVERIFY2(sample_->isValid(), qPrintable(sample_->error()));
}

void TestWindow::startReadsConfigurationAndLists() {
    Session s(sample_->path());
    // No box at all means each step of the start succeeded.
    QVERIFY2(s.boxes.boxes.isEmpty(), qPrintable(s.boxes.texts().join('\n')));
    // Each path comes from the named configuration file at the given line, read the same way the
    // test reads it.
    QCOMPARE(s.window->Path, config::readLine("RecV.ini", 1));
    QCOMPARE(s.window->Path3, config::readLine("RecV3.ini", 1));
    QCOMPARE(s.window->PathMove, config::readLine("Path.ini", 2));
    QVERIFY(!s.window->PathMove.isEmpty());
    QCOMPARE(s.window->IdVal, 933);
    QCOMPARE(s.window->CrT, false);
    QVERIFY(s.window->PredprComBox->count() > 5);
    // No partner is chosen at the start, so the key is null and a formation covers all partners.
    QCOMPARE(s.window->PredprComBox->currentIndex(), -1);
    QVERIFY(s.window->partnerKey().isNull());
    QVERIFY(s.window->BottomStatusBar->font().bold());
    // Banks and the own company are no partners.
    QCOMPARE(s.window->PredprComBox->findText("ОАО \"Речной банк\""), -1);
    QCOMPARE(s.window->PredprComBox->findText("ООО \"Северный дом\""), -1);
    // An organisation without a payer could only give "Нет информации".
    QCOMPARE(s.window->PredprComBox->findText("ООО \"Вектор-М\""), -1);
    const int alfa = s.window->PredprComBox->findText("ООО \"Альфа-Трейд\"");
    QVERIFY(alfa >= 0);
    s.window->PredprComBox->setCurrentIndex(alfa);
    // The list entry's data is the partner's key.
    QCOMPARE(s.window->partnerKey().toInt(), 101);
}

// Each row deletes one file. connected tells whether the connection was open before the failure,
// pathSet whether Path was already read; with RecV3.ini missing, for example, the connection and
// Path are set but Path3 stays empty.
void TestWindow::startFailure_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("pathSet");
    QTest::newRow("BuhConnect.ini") << "BuhConnect.ini" << false << false;
    QTest::newRow("RecV3.ini") << "RecV3.ini" << true << true;
    QTest::newRow("database file") << "buh.sqlite" << false << false;
}

void TestWindow::startFailure() {
    QFETCH(QString, missing);
    QFETCH(bool, connected);
    QFETCH(bool, pathSet);
    QTemporaryDir dir;
    sample_->copy(dir);
    // Checked, so that a misspelt file name fails the row instead of testing nothing.
    QVERIFY(QFile::remove(QDir(dir.path()).filePath(missing)));

    Session s(dir.path());
    // One box with the failure's own text, and the window still opens.
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Error);
    QCOMPARE(s.boxes.boxes[0].caption, QCoreApplication::applicationName());
    QVERIFY2(s.boxes.boxes[0].text.contains(missing), qPrintable(s.boxes.boxes[0].text));
    QVERIFY(s.window->isVisible());
    // connected from the data row: whether the failure came before or after the database opened.
    QCOMPARE(s.dataModule.call([](DbSession& d) { return d.isOpen(); }), connected);
    QCOMPARE(!s.window->Path.isEmpty(), pathSet);
    // The steps after the failure are skipped.
    QVERIFY(s.window->Path3.isEmpty());
    QVERIFY(s.window->PathMove.isEmpty());
    QCOMPARE(s.window->PredprComBox->count(), 0);
    QCOMPARE(s.window->IdVal, 0);
    // The bold status bar font comes only from a start that ran to its end.
    QVERIFY(!s.window->BottomStatusBar->font().bold());
}

void TestWindow::layoutAtStart() {
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    QCOMPARE(w.windowTitle(), QString("Сверка с ЭСЧФ V2.1.1"));
    // The caption alone: no display name that Qt would append to it.
    QCOMPARE(QGuiApplication::applicationName(), QString("Сверка ЭСЧФ"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    // Both radio groups start on their first item, and the default check boxes are as designed.
    QCOMPARE(w.FilterRG->itemIndex(), 0);
    QCOMPARE(w.SelectTypeRG->itemIndex(), 0);
    QVERIFY(!w.ZeroNDSChB->isChecked());
    QVERIFY(!w.DiffSprAndTovChB->isChecked());
    QVERIFY(w.RemoveTaraChB->isChecked());
    QVERIFY(w.SverkaDBGridEh->isColumnVisible("Ch"));
    QVERIFY(!w.SverkaDBGridEh->isColumnVisible("UNN"));
    // Four frozen columns while no marking column is shown; the filters that mark rows make it
    // five.
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), 4);
    QVERIFY(w.CheckItemsGB->isHidden());
    QVERIFY(w.CompleteSverkaBtn->isEnabled());
    QVERIFY(w.ShowProtokolBtn->isEnabled());
    QCOMPARE(w.SverkaDBGridEh->footerText("NSF"), QString("  ИТОГО"));
    // The designed height, or the room the controls need in a wider font.
    QCOMPARE(w.TopPanel->height(), qMax(88, w.TopPanel->minimumSizeHint().height()));
    QCOMPARE(w.BottomPanel->height(), 87);
    QCOMPARE(w.FormBtn->size(), QSize(146, 63));
    QCOMPARE(w.PredprComBox->width(), 385);
    QVERIFY(w.minimumWidth() >= 1250);
    QVERIFY(w.minimumWidth() >= w.TopPanel->minimumSizeHint().width());
    // The designed 1256 by 641 unless the minimum size is larger.
    QCOMPARE(w.size(), QSize(1256, 641).expandedTo(w.minimumSize()));
}

void TestWindow::topPanelControlsSideBySide_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("default size") << QSize(1256, 641);
    QTest::newRow("smallest size") << QSize(1250, 350);
    QTest::newRow("wide window") << QSize(1600, 900);
}

void TestWindow::topPanelControlsSideBySide() {
    QFETCH(QSize, size);
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    w.resize(size);
    // QTRY_COMPARE waits for the window manager to apply the size; the processEvents after it lets
    // the layouts settle before positions are read.
    QTRY_COMPARE(w.size(), size.expandedTo(w.minimumSize()));
    QCoreApplication::processEvents();
    // Maps each control to window coordinates, so controls with different parents can be compared.
    auto place = [&](const QWidget* c) { return QRect(c->mapTo(&w, QPoint(0, 0)), c->size()); };
    const QRect box = place(w.PredprComBox);
    const QRect find = place(w.FindBtn);
    QCOMPARE(w.PredprComBox->width(), 385);
    // The search button stands right of the box, clear of its arrow, at the box's height.
    QVERIFY2(find.left() > box.right(),
             qPrintable(
                 QString("box ends at %1, button starts at %2").arg(box.right()).arg(find.left())));
    // The button's top and bottom enclose the box's vertical centre.
    QVERIFY(find.top() <= box.center().y() && find.bottom() >= box.center().y());
    // No control of the top panel lies over another, and each is inside the panel.
    QList<QWidget*> controls = {w.FirstPicker,  w.SecPicker,        w.PredprComBox,  w.FindBtn,
                                w.ZeroNDSChB,   w.DiffSprAndTovChB, w.RemoveTaraChB, w.FilterRG,
                                w.SelectTypeRG, w.FormBtn,          w.ClearTrashBtn};
    // The panel's own labels are checked too, but not labels nested deeper in its children.
    for (QLabel* label : w.TopPanel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        controls << label;
    const QRect panel = place(w.TopPanel);
    // Each pair is compared once, j starting after i.
    for (int i = 0; i < controls.size(); ++i) {
        const QRect a = place(controls[i]);
        QVERIFY2(panel.contains(a), qPrintable(controls[i]->metaObject()->className()));
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!a.intersects(place(controls[j])),
                     qPrintable(QString("%1 \"%2\" and %3 \"%4\" overlap")
                                    .arg(controls[i]->metaObject()->className(),
                                         controls[i]->property("text").toString(),
                                         controls[j]->metaObject()->className(),
                                         controls[j]->property("text").toString())));
    }
}

void TestWindow::partnerListOpensByItsArrow() {
    Session s(sample_->path());
    QVERIFY(s.activate());
    QComboBox* box = s.window->PredprComBox;
    // A click on the box's arrow, at its right edge, opens the list.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QTRY_VERIFY(box->view()->isVisible());
    box->hidePopup();
}

// An empty refusal means the formation runs; an idPlat of 0 means the result must also hold
// partners other than 101. A part of a name is refused, a full name in any case is accepted, and
// blanks alone mean all partners.
void TestWindow::typedPartner_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: the formation runs
    QTest::addColumn<int>("idPlat");      // 0: all partners
    QTest::newRow("no partner") << "qwerty"
                                << "Партнер «qwerty» не найден" << 0;
    QTest::newRow("part of a name") << "Альфа"
                                    << "Партнер «Альфа» не найден" << 0;
    QTest::newRow("name in another case") << "ооо \"альфа-трейд\""
                                          << "" << 101;
    QTest::newRow("name exactly") << "ООО \"Альфа-Трейд\""
                                  << "" << 101;
    QTest::newRow("blanks only") << "   "
                                 << "" << 0;
}

void TestWindow::typedPartner() {
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(int, idPlat);
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    QVERIFY(s.activate());
    QLineEdit* edit = w.PredprComBox->lineEdit();
    edit->setFocus();
    typeText(edit, typed);
    // The box shows exactly what was typed, with nothing completed yet.
    QCOMPARE(w.PredprComBox->currentText(), typed);
    if (!refusal.isEmpty()) {
        QTest::mouseClick(w.FormBtn, Qt::LeftButton);
        // The refusal comes before any job starts.
        QVERIFY(!w.jobRunning());
        QCOMPARE(s.boxes.boxes.size(), 1);
        QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Warning);
        QVERIFY2(s.boxes.boxes[0].text.startsWith(refusal), qPrintable(s.boxes.boxes[0].text));
        // The box keeps what was typed, for the user to mend.
        QCOMPARE(w.PredprComBox->currentText(), typed);
        QVERIFY(!w.CrT);
        return;
    }
    QVERIFY(s.form());
    QVERIFY2(s.boxes.boxes.isEmpty(), qPrintable(s.boxes.texts().join('\n')));
    if (idPlat == 0) {
        // For all partners, rows of other partners than 101 appear in the result.
        QVERIFY(s.totals("IsNull(IdPlat, IdPlatsf) <> 101").rows > 0);
        return;
    }
    // Completed to the list's entry: the box shows exactly the partner formed for.
    const int entry = w.PredprComBox->findData(idPlat);
    QCOMPARE(w.PredprComBox->currentIndex(), entry);
    QCOMPARE(w.PredprComBox->currentText(), w.PredprComBox->itemText(entry));
    // Not a single row of another partner.
    QCOMPARE(s.totals(QString("IsNull(IdPlat, IdPlatsf) <> %1").arg(idPlat)).rows, 0);
    QVERIFY(s.model()->sourceRowCount() > 0);
}

void TestWindow::searchedPartnerOutsideTheList() {
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    // The bank is no entry of the list, but the partner search finds it.
    const QString bank = "ОАО \"Речной банк\"";
    // findData gives -1, so key 3 is not a list entry.
    QCOMPARE(w.PredprComBox->findData(3), -1);
    w.setPartner(3, bank);
    QCOMPARE(w.PredprComBox->currentText(), bank);
    QCOMPARE(w.partnerKey(), QVariant(3));
    QVERIFY(s.form());
    QVERIFY2(s.boxes.boxes.size() <= 1, qPrintable(s.boxes.texts().join('\n')));
    QCOMPARE(s.totals("IsNull(IdPlat, IdPlatsf) <> 3").rows, 0);
    QCOMPARE(w.PredprComBox->currentText(), bank);

    // A partner of the list is chosen in the list.
    w.setPartner(101, "ООО \"Альфа-Трейд\"");
    QCOMPARE(w.PredprComBox->currentIndex(), w.PredprComBox->findData(101));
    QCOMPARE(w.partnerKey(), QVariant(101));
    // The text edited away from the searched name names no partner any more.
    w.setPartner(3, bank);
    // setEditText changes the text without going through setPartner, as typing would.
    w.PredprComBox->setEditText(bank + "x");
    QCOMPARE(w.partnerChoice().match, PartnerMatch::Unknown);
    // A search without hits clears the box: all partners.
    w.setPartner(QVariant(), QString());
    QCOMPARE(w.PredprComBox->currentText(), QString());
    QCOMPARE(w.partnerChoice().match, PartnerMatch::AllPartners);
}

void TestWindow::typedDatesReachTheFormation_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QDate>("first");
    // Typed into the start of the period, which shows 01.03.2026.
    QTest::newRow("whole date from the start") << "day"
                                               << "15.02.2026" << QDate(2026, 2, 15);
    QTest::newRow("whole date over all") << "all"
                                         << "15.02.2026" << QDate(2026, 2, 15);
    // Typed at the caret's start, only the day changes: 01.03.2026 becomes 10.03.2026.
    QTest::newRow("day only") << "day"
                              << "10" << QDate(2026, 3, 10);
    // A date that does not exist; the invalid QDate marks the row as one that must be refused.
    QTest::newRow("no such day") << "all"
                                 << "31.02.2026" << QDate();
}

void TestWindow::typedDatesReachTheFormation() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QDate, first);
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    QVERIFY(s.activate());
    w.FirstPicker->setDate(QDate(2026, 3, 1));
    // A click just inside the left edge gives the picker focus in its first field; the caret is
    // then set to 0 anyway.
    QTest::mouseClick(
        w.FirstPicker, Qt::LeftButton, {},
        QPoint(w.FirstPicker->contentsRect().left() + 2, w.FirstPicker->height() / 2));
    QTRY_VERIFY(w.FirstPicker->hasFocus());
    w.FirstPicker->setCursorPosition(0);
    if (start == "all")
        w.FirstPicker->selectAll();
    QTest::keyClicks(w.FirstPicker, keys);
    if (!first.isValid()) {
        QTest::mouseClick(w.FormBtn, Qt::LeftButton);
        QVERIFY(!w.jobRunning());
        // The refused picker keeps its last valid date, 01.03.2026, and is marked as refused.
        QCOMPARE(s.boxes.texts(), QStringList{"Неверно заданы даты !"});
        QVERIFY(w.FirstPicker->isRefused());
        QCOMPARE(w.FirstPicker->date(), QDate(2026, 3, 1));
        return;
    }
    QVERIFY(s.form());
    QCOMPARE(w.FirstPicker->date(), first);
    QCOMPARE(w.FirstPicker->text(), first.toString("dd.MM.yyyy"));
    // The formation covered exactly the typed period.
    const QString before = first.toString("yyyy-MM-dd");
    // Rows before the typed start are allowed only where an invoice date is set; any other would
    // mean the formation used an earlier start.
    QCOMPARE(s.totals(QString("DateDoc < '%1' AND DateDocsf IS NULL").arg(before)).rows, 0);
    QVERIFY(s.totals(QString("DateDoc >= '%1'").arg(before)).rows > 0);
}

void TestWindow::calendarsSpeakRussian() {
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    w.FirstPicker->showCalendar();
    QVERIFY(w.FirstPicker->isCalendarShown());
    QCalendarWidget* calendar = w.FirstPicker->calendarWidget();
    QCOMPARE(calendar->locale().language(), QLocale::Russian);
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
    QStringList titles;
    // The month shows as the text of one of the calendar's tool buttons.
    for (const QToolButton* b : calendar->findChildren<QToolButton*>())
        titles << b->text();
    QVERIFY2(titles.contains("январь", Qt::CaseInsensitive), qPrintable(titles.join(", ")));
    // The popup is hidden so it does not stay over the window during the formation.
    calendar->parentWidget()->hide();

    // The grid's date editor too.
    QVERIFY(s.form());
    grid::GridModel* m = s.model();
    const int field = m->fieldIndex("dateTransaction");
    int row = 0;
    // The first row with a date, since a null date gives the editor nothing to compare.
    while (row < m->rowCount() && m->data(m->index(row, field), Qt::EditRole).isNull())
        ++row;
    QVERIFY(row < m->rowCount());
    QTableView* view = w.SverkaDBGridEh->view();
    const QModelIndex cell = m->index(row, field);
    view->setCurrentIndex(cell);
    view->edit(cell);
    // While a cell is edited its editor is a child of the view's viewport.
    auto* editor = view->viewport()->findChild<DatePicker*>();
    QVERIFY(editor);
    QCOMPARE(editor->locale().language(), QLocale::Russian);
    QCOMPARE(editor->date(), m->data(cell, Qt::EditRole).toDate());
    QCOMPARE(editor->calendarWidget()->locale().language(), QLocale::Russian);
}

void TestWindow::footerDirectlyUnderTheRows() {
    Session s(sample_->path());
    QVERIFY(s.form());
    grid::DataGrid* g = s.window->SverkaDBGridEh;
    QVERIFY(g->isFooterVisible());
    QWidget* footer = g->findChild<grid::FooterBar*>();
    QVERIFY(footer);
    // The columns are wider than the window: the grid scrolls sideways.
    QTRY_VERIFY(g->horizontalScrollBar()->isVisible());
    auto top = [&](const QWidget* w) { return w->mapTo(s.window.get(), QPoint(0, 0)).y(); };
    const QTableView* view = g->view();
    // The footer starts exactly where the rows end, and the grid's own scroll bar lies under the
    // footer while the view's scroll bar stays hidden.
    QCOMPARE(top(footer), top(view) + view->height());
    QCOMPARE(top(g->horizontalScrollBar()), top(footer) + footer->height());
    QVERIFY(!view->horizontalScrollBar()->isVisible());
    QCOMPARE(g->footerText("NSF"), QString("  ИТОГО"));
}

void TestWindow::invoiceNumbersFitTheirColumns_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("ЭСЧФ") << "NSF";
    QTest::newRow("Ссылка") << "invoice";
}

void TestWindow::invoiceNumbersFitTheirColumns() {
    QFETCH(QString, field);
    Session s(sample_->path());
    QVERIFY(s.form());
    grid::DataGrid* g = s.window->SverkaDBGridEh;
    QTableView* view = g->view();
    grid::GridModel* m = s.model();
    const int column = m->fieldIndex(field);
    // The widest number shown, in the grid's own font, with the cell's text margins and its
    // grid line.
    const QFontMetrics metrics = view->fontMetrics();
    int widest = 0;
    int numbers = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        // The number as the grid shows it.
        const QString number = m->data(m->index(r, column), Qt::DisplayRole).toString();
        if (number.isEmpty())
            continue;
        // Every number shown is 25 characters long; empty cells are skipped.
        QCOMPARE(number.size(), 25);
        ++numbers;
        widest = std::max(widest, metrics.horizontalAdvance(number));
    }
    QVERIFY(numbers > 0);
    // The focus frame's margin plus one pixel on each side, plus one for the grid line: with a
    // margin of 2 this is 2 × (2 + 1) + 1 = 7 pixels.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1) +
                        (view->showGrid() ? 1 : 0);
    QVERIFY2(widest + margins <= view->horizontalHeader()->sectionSize(column),
             qPrintable(QString("%1 px of text in a column of %2 px")
                            .arg(widest + margins)
                            .arg(view->horizontalHeader()->sectionSize(column))));
    // The header's section is the width the grid gives the field.
    QCOMPARE(view->horizontalHeader()->sectionSize(column), g->columnWidth(field));
}

void TestWindow::lockedDatabaseAtStart_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("buh") << "buh.sqlite";
    QTest::newRow("MainDataBase") << "MainDataBase.sqlite";
}

// The data module and window are built here by hand rather than through a Session, so that the
// timer and the valve are running before the window's constructor opens the files.
void TestWindow::lockedDatabaseAtStart() {
    QFETCH(QString, file);
    QTemporaryDir dir;
    sample_->copy(dir);
    const QString path = QDir(dir.path()).filePath(file);
    FileLock lock(path);
    QVERIFY(lock.isLocked());
    // Set before the window is built, so the copy with the locked file is the one it opens.
    qputenv(config::kConfigDirVariable, dir.path().toLocal8Bit());
    TSVDM dataModule;
    // The limit never runs out in a test, so only the cancel can end the wait.
    dataModule.setLockWaitLimit(kEndlessWaitMs);
    widgets::RecordingMessageBoxes boxes;

    // The user sees the wait and gives it up.
    QString status;
    bool modal = false;
    QTimer user;
    // The timer can fire only while the window's constructor runs an event loop during the wait;
    // the checks after it expect it to have fired.
    connect(&user, &QTimer::timeout, this, [&] {
        widgets::LockWaitDialog* dialog = shownLockWait();
        if (!dialog)
            return;
        user.stop();
        // The dialog's parent is the window being built, whose status bar already shows the wait.
        status = static_cast<TfrmAct1N*>(dialog->parentWidget())->BottomStatusBar->currentMessage();
        modal = dialog->windowModality() == Qt::ApplicationModal;
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    user.start(20);
    // If the cancel does not end the wait, the valve frees the file after a minute and close()
    // reports it.
    Valve valve(lock, 60);
    TfrmAct1N window(&dataModule, &boxes);
    // false: the cancel ended the wait before the valve had to open.
    QVERIFY2(!valve.close(), "the wait went on after it was given up");
    QVERIFY(!user.isActive());
    QCOMPARE(status, widgets::LockWaitDialog::statusText());
    QVERIFY(modal);
    QVERIFY(!shownLockWait());
    // Said as busy, in the same words for either file, with SQLite's own text after them.
    QCOMPARE(boxes.boxes.size(), 1);
    QCOMPARE(boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Error);
    QCOMPARE(boxes.boxes[0].text,
             QString("Не удалось открыть базу данных %1: база данных занята другой программой: "
                     "database is locked")
                 .arg(path));
    // The failed open leaves the session closed, and the other program still holds its lock.
    QVERIFY(!dataModule.call([](DbSession& d) { return d.isOpen(); }));
    QVERIFY(lock.isLocked());

    // Once the other program lets go, the program opens it.
    lock.release();
    // A second window on the same data module opens the freed file without a further box.
    TfrmAct1N again(&dataModule, &boxes);
    QCOMPARE(boxes.boxes.size(), 1);
    QVERIFY(dataModule.call([](DbSession& d) { return d.isOpen(); }));
}

void TestWindow::lockedDatabaseDuringFormation() {
    QTemporaryDir dir;
    sample_->copy(dir);
    // The window starts before the lock is taken, so only the formation meets the locked file.
    Session s(dir.path());
    TfrmAct1N& w = *s.window;
    s.dataModule.setLockWaitLimit(kEndlessWaitMs);
    FileLock lock(QDir(dir.path()).filePath("buh.sqlite"));
    QVERIFY(lock.isLocked());
    Valve valve(lock, 60);
    QSignalSpy finished(&w, &TfrmAct1N::FormationFinished);
    QTest::mouseClick(w.FormBtn, Qt::LeftButton);
    QVERIFY(w.jobRunning());
    // The status text says what the program waits for; the window stays locked meanwhile.
    QTRY_COMPARE(w.BottomStatusBar->currentMessage(), widgets::LockWaitDialog::statusText());
    widgets::LockWaitDialog* dialog = shownLockWait();
    QVERIFY(dialog);
    // During a formation the dialog does not block the application, unlike the wait at the start.
    QCOMPARE(dialog->windowModality(), Qt::NonModal);
    QVERIFY(!w.TopPanel->isEnabled());
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    // The cancel ends the job, which signals FormationFinished.
    QVERIFY(finished.wait(kFormTimeout));
    QVERIFY2(!valve.close(), "the wait went on after it was given up");
    QTRY_VERIFY(!w.jobRunning());
    QVERIFY(!shownLockWait());
    const QString failure = "Ошибка при формировании выборки: база данных занята другой "
                            "программой: database is locked";
    QVERIFY2(s.boxes.texts().contains(failure), qPrintable(s.boxes.texts().join('\n')));
    QCOMPARE(w.BottomStatusBar->currentMessage(), failure);
    QVERIFY(w.TopPanel->isEnabled());
    // The cancel only ended the wait; the other program's lock is untouched.
    QVERIFY(lock.isLocked());

    // The next formation waits again, and goes through once the file is free.
    lock.release();
    // s.form() runs the whole formation and waits for it, now with the file free.
    QVERIFY(s.form());
    QCOMPARE(w.BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

void TestWindow::closingWhileWaitingForALock() {
    QTemporaryDir dir;
    sample_->copy(dir);
    // Held by a unique_ptr so the session can be destroyed at a chosen point, after the shutdown.
    auto s = std::make_unique<Session>(dir.path());
    s->dataModule.setLockWaitLimit(kEndlessWaitMs);
    FileLock lock(QDir(dir.path()).filePath("buh.sqlite"));
    QVERIFY(lock.isLocked());
    QTest::mouseClick(s->window->FormBtn, Qt::LeftButton);
    QTRY_COMPARE(s->window->BottomStatusBar->currentMessage(),
                 widgets::LockWaitDialog::statusText());
    // The window closes while its job still waits for the file.
    QVERIFY(s->window->close());
    QVERIFY(!shownLockWait());
    // As the program ends: the data module first, then the window; nothing waits for the
    // file, which the other program still holds.
    Valve valve(lock, 60);
    // shutdown(true) must end the wait while the file stays locked.
    s->dataModule.shutdown(true);
    QVERIFY2(!valve.close(), "the program waited for the locked file");
    QVERIFY(!s->dataModule.isBusy());
    s.reset();
    QVERIFY(lock.isLocked());
}

void TestWindow::wrongPeriodRefused_data() {
    // The end date is the start moved by this many days: one day back is refused, the same day
    // accepted.
    QTest::addColumn<int>("endOffset");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("end one day before start") << -1 << false;
    QTest::newRow("equal dates") << 0 << true;
}

void TestWindow::wrongPeriodRefused() {
    QFETCH(int, endOffset);
    QFETCH(bool, accepted);
    Session s(sample_->path());
    const QDate start(2026, 2, 10);
    s.window->FirstPicker->setDate(start);
    s.window->SecPicker->setDate(start.addDays(endOffset));
    if (accepted) {
        // A formation with start equal to end runs through, and CrT is set.
        QVERIFY(s.form());
        QVERIFY(s.window->CrT);
        QVERIFY(!s.boxes.texts().contains("Неверно заданы даты !"));
        return;
    }
    QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
    QVERIFY(!s.window->jobRunning());
    // Exactly one warning, with its caption and text, and no job started.
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Warning);
    QCOMPARE(s.boxes.boxes[0].caption, QString("Предупреждение"));
    QCOMPARE(s.boxes.boxes[0].text, QString("Неверно заданы даты !"));
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(!s.window->CrT);
}

void TestWindow::formationRunsInBackgroundAndFillsGrid() {
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    QSignalSpy finished(&w, &TfrmAct1N::FormationFinished);
    // The state of the window at each status text the job shows.
    struct Seen {
        QString text;
        bool marquee;
        bool locked;
    };
    QList<Seen> seen;
    connect(w.BottomStatusBar, &QStatusBar::messageChanged, this, [&](const QString& text) {
        // A maximum of 0 makes the progress bar a busy indicator.
        seen.append({text, w.PBar1->maximum() == 0,
                     !w.TopPanel->isEnabled() && !w.BottomPanel->isEnabled() &&
                         !w.SverkaDBGridEh->isEnabled()});
    });
    QTest::mouseClick(w.FormBtn, Qt::LeftButton);
    // The handler returns at once with the window locked; the job runs meanwhile.
    QVERIFY(w.jobRunning());
    QVERIFY(!w.TopPanel->isEnabled());
    QVERIFY(!w.BottomPanel->isEnabled());
    QVERIFY(!w.SverkaDBGridEh->isEnabled());
    QVERIFY(finished.wait(kFormTimeout));
    // jobRunning may turn false a little after the signal, hence QTRY_VERIFY.
    QTRY_VERIFY(!w.jobRunning());

    // Exactly two status texts, both shown with the marquee running and the window locked.
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].text, QString("Идет выборка информации ..."));
    QCOMPARE(seen[1].text, QString("Выборка завершена"));
    for (const Seen& s : seen) {
        QVERIFY2(s.marquee, qPrintable(s.text));
        QVERIFY2(s.locked, qPrintable(s.text));
    }
    QVERIFY(w.TopPanel->isEnabled());
    QVERIFY(w.BottomPanel->isEnabled());
    QVERIFY(w.SverkaDBGridEh->isEnabled());
    // After the job the bar is back to a real range, at zero.
    QVERIFY(w.PBar1->maximum() > 0);
    QCOMPARE(w.PBar1->value(), 0);
    QCOMPARE(w.BottomStatusBar->currentMessage(), QString("Выборка завершена"));
    QVERIFY(w.CrT);
    QVERIFY2(s.boxes.boxes.isEmpty(), qPrintable(s.boxes.texts().join('\n')));

    // "1 = 1" takes every row, so the counts of the model must match the whole table.
    const Session::Totals all = s.totals("1 = 1");
    QVERIFY(all.rows > 50);
    QCOMPARE(s.model()->shownRowCount(), all.rows);
    QCOMPARE(s.model()->sourceRowCount(), all.rows);
    // No row is highlighted after a formation.
    const int marker = s.model()->fieldIndex("chColor");
    // The highlight field is false for every source row.
    for (int r = 0; r < s.model()->sourceRowCount(); ++r)
        QVERIFY(!s.model()->value(r, marker).toBool());
}

void TestWindow::windowRespondsWhileDatabaseThreadIsBusy() {
    Session s(sample_->path());
    // The database thread is held up, as by a long statement.
    QSemaphore gate;
    // The semaphore starts empty, so acquire blocks the database thread until a release.
    s.dataModule.post([&gate](DbSession&) { gate.acquire(); });
    // A safety valve, so that a window waiting for the database fails instead of hanging.
    QTimer valve;
    valve.setSingleShot(true);
    connect(&valve, &QTimer::timeout, this, [&gate] { gate.release(); });
    // Three seconds: it opens the gate only if the test has not done so itself by then.
    valve.start(3000);
    QElapsedTimer clock;
    clock.start();
    QSignalSpy finished(s.window.get(), &TfrmAct1N::FormationFinished);
    QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
    // Less than a second: the click handler does not wait for the blocked database thread.
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(s.window->jobRunning());
    // The main thread goes on handling events and painting.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);
    QTest::qWait(300);
    // At 10 ms a tick, 300 ms would give about 30 ticks; 10 is enough to show the event loop kept
    // running.
    QVERIFY(ticks >= 10);
    QVERIFY(!s.window->grab().isNull());
    QVERIFY(s.window->jobRunning());
    QCOMPARE(finished.count(), 0);
    // Stopped first so the timer does not release the gate a second time.
    valve.stop();
    gate.release();
    QVERIFY(finished.wait(kFormTimeout));
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

void TestWindow::chosenPartnerReachesTheBatch() {
    Session s(sample_->path());
    QVERIFY(s.form());
    const int everyone = s.model()->sourceRowCount();
    const int alfaRows = s.totals("IsNull(IdPlat, IdPlatsf) = 101").rows;
    QVERIFY(alfaRows > 0);
    // Fewer rows than the whole shows the sample has other partners, so the partner's filter has
    // something to remove.
    QVERIFY(alfaRows < everyone);

    const int alfa = s.window->PredprComBox->findText("ООО \"Альфа-Трейд\"");
    QVERIFY(alfa >= 0);
    s.window->PredprComBox->setCurrentIndex(alfa);
    QVERIFY(s.form());
    QCOMPARE(s.totals("IsNull(IdPlat, IdPlatsf) <> 101").rows, 0);
    QCOMPARE(s.model()->sourceRowCount(), s.totals("1 = 1").rows);
    QVERIFY(s.model()->sourceRowCount() > 0);
}

void TestWindow::failingBatchReportsErrorInStatusBar() {
    QTemporaryDir dir;
    sample_->copy(dir);
    {
        // The pair directory the batch joins to goes missing.
        QSqlDatabase raw = sampledb::open(dir.path(), "damage");
        // The table is dropped over its own connection named "damage", before the Session opens
        // the copy.
        db::exec(raw, "DROP TABLE tbSFSverka");
        raw.close();
    }
    // Removed after the block, once the QSqlDatabase handle has gone out of scope.
    QSqlDatabase::removeDatabase("damage");

    Session s(dir.path());
    QVERIFY(s.boxes.boxes.isEmpty());
    // A box that stays open a while: the hand-overs after it wait their turn.
    s.boxes.whileOpen = [] { QTest::qWait(100); };
    // The log learns where the batch failed; the user sees the server's message alone.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Ошибка при формировании выборки: qSFVib, "
                                            "оператор \\d+ \\(.+\\): .*tbSFSverka"));
    QVERIFY(s.form());

    QVERIFY(s.boxes.boxes.size() >= 1);
    const widgets::RecordingMessageBoxes::Box error = s.boxes.boxes[0];
    QCOMPARE(error.kind, widgets::MessageBoxes::Kind::Error);
    QVERIFY2(error.text.startsWith("Ошибка при формировании выборки: "), qPrintable(error.text));
    QVERIFY2(error.text.contains("tbSFSverka"), qPrintable(error.text));
    // The user's text leaves out the batch name the log shows.
    QVERIFY2(!error.text.contains("qSFVib"), qPrintable(error.text));
    QCOMPARE(error.caption, QString("Ошибка"));
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), error.text);
    QCOMPARE(s.boxes.maxDepth, 1);
    // The tables were made, so the result of the broken batch is shown: here nothing.
    QVERIFY(s.window->CrT);
    // The second box is the empty-result notice, after the error box has closed.
    QCOMPARE(s.boxes.boxes.size(), 2);
    QCOMPARE(s.boxes.boxes[1].text, QString("Нет информации"));
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(s.window->SverkaDBGridEh->isEnabled());
    QVERIFY(s.window->PBar1->maximum() > 0);
}

void TestWindow::formingTwiceReplacesResult() {
    Session s(sample_->path());
    QVERIFY(s.form());
    const int first = s.model()->sourceRowCount();
    QVERIFY(first > 0);
    // A highlight made in the grid is not written back and goes with the old result.
    const int marker = s.model()->fieldIndex("chColor");
    // The highlight is set only in the model, not in the database.
    s.model()->setValue(0, marker, true);
    // Row 3 is made current so the reset to the first row after the second formation can be seen.
    QVERIFY(s.window->SverkaDBGridEh->setCurrentSourceRow(3));

    // A narrower second period replaces the whole result, shown from its first row.
    s.window->FirstPicker->setDate(QDate(2026, 3, 1));
    QVERIFY(s.form());
    QVERIFY(s.model()->sourceRowCount() > 3);
    // The current row is the source row of the first shown row.
    QCOMPARE(s.window->SverkaDBGridEh->currentSourceRow(), s.model()->sourceRow(0));
    const Session::Totals all = s.totals("1 = 1");
    QCOMPARE(s.model()->sourceRowCount(), all.rows);
    QVERIFY(all.rows < first);
    for (int r = 0; r < s.model()->sourceRowCount(); ++r)
        QVERIFY(!s.model()->value(r, marker).toBool());
    const Session::Totals old = s.totals("DateDoc < '2026-03-01' AND DateDocsf IS NULL");
    // No row dated before 1 March without an invoice date is left from the first, wider period.
    QCOMPARE(old.rows, 0);
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

void TestWindow::filterShowsRowsAndSums_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("condition");
    // 0 shows all rows, 1 those whose two discrepancies are null, 2 those with a discrepancy other
    // than zero.
    QTest::newRow("все документы") << 0 << "1 = 1";
    QTest::newRow("совпадения") << 1 << "RasBezNDS IS NULL AND RasNDS IS NULL";
    QTest::newRow("расхождения") << 2 << "(IsNull(RasBezNDS, 0) <> 0 OR IsNull(RasNDS, 0) <> 0)";
}

void TestWindow::filterShowsRowsAndSums() {
    QFETCH(int, item);
    QFETCH(QString, condition);
    Session s(sample_->path());
    QVERIFY(s.form());
    TfrmAct1N& w = *s.window;
    // The last row is made current, so the return to the first row is seen.
    QVERIFY(w.SverkaDBGridEh->setCurrentSourceRow(s.model()->sourceRowCount() - 1));
    QTest::mouseClick(w.FilterRG->button(item), Qt::LeftButton);
    QCOMPARE(w.FilterRG->itemIndex(), item);
    // The result read again is shown from its first row.
    QCOMPARE(w.SverkaDBGridEh->currentSourceRow(), s.model()->sourceRow(0));

    const Session::Totals expected = s.totals(condition);
    QVERIFY(expected.rows > 0);
    QCOMPARE(s.model()->shownRowCount(), expected.rows);
    for (int i = 0; i < kSumFields.size(); ++i) {
        // Each of the eight footer sums must equal the database's sum to the cent.
        const double shown = w.SverkaDBGridEh->footerValue(kSumFields[i]).toDouble();
        QVERIFY2(sameMoney(shown, expected.sums[i]),
                 qPrintable(QString("%1: %2 against %3")
                                .arg(kSumFields[i])
                                .arg(shown, 0, 'f', 2)
                                .arg(expected.sums[i], 0, 'f', 2)));
    }
    QCOMPARE(w.SverkaDBGridEh->footerText("NSF"), QString("  ИТОГО"));

    // Items 1 and 2 mark rows: the tick column shows, the marking group appears, the export
    // buttons are enabled, and the ticks become a fifth frozen column.
    const bool marking = item != 0;
    QCOMPARE(w.SverkaDBGridEh->isColumnVisible("Ch"), marking);
    QCOMPARE(w.CheckItemsGB->isVisible(), marking);
    QCOMPARE(w.CheckAllCB->isVisible(), marking);
    QCOMPARE(w.UnCheckAllCB->isVisible(), marking);
    QCOMPARE(w.CompleteSverkaBtn->isEnabled(), marking);
    QCOMPARE(w.ShowProtokolBtn->isEnabled(), marking);
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), marking ? 5 : 4);
    QVERIFY(!s.boxes.texts().contains("Нет информации"));
}

void TestWindow::filterSwitchingBackHidesTicks() {
    Session s(sample_->path());
    QVERIFY(s.form());
    TfrmAct1N& w = *s.window;
    const double allSum = w.SverkaDBGridEh->footerValue("SumBezNDSsf").toDouble();
    QTest::mouseClick(w.FilterRG->button(1), Qt::LeftButton);
    QVERIFY(w.SverkaDBGridEh->isColumnVisible("Ch"));
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), 5);
    // Every shown row agrees.
    const int ras = s.model()->fieldIndex("RasBezNDS");
    const int rasNds = s.model()->fieldIndex("RasNDS");
    // Shown rows are mapped to source rows before their values are read.
    for (int r = 0; r < s.model()->shownRowCount(); ++r) {
        const int source = s.model()->sourceRow(r);
        QVERIFY(s.model()->value(source, ras).isNull());
        QVERIFY(s.model()->value(source, rasNds).isNull());
    }
    // The filtered sum differs from the full one, so the footer was summed again; this relies on
    // the sample having rows with discrepancies.
    QVERIFY(!sameMoney(w.SverkaDBGridEh->footerValue("SumBezNDSsf").toDouble(), allSum));

    QTest::mouseClick(w.FilterRG->button(0), Qt::LeftButton);
    QVERIFY(!w.SverkaDBGridEh->isColumnVisible("Ch"));
    QVERIFY(!w.CheckItemsGB->isVisible());
    QVERIFY(!w.CompleteSverkaBtn->isEnabled());
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), 4);
    // Back on all documents, the footer returns to the full sum.
    QVERIFY(sameMoney(w.SverkaDBGridEh->footerValue("SumBezNDSsf").toDouble(), allSum));
}

void TestWindow::emptyResultSaysNoInformation() {
    Session s(sample_->path());
    // Before any formation the filter opens nothing and says nothing.
    QTest::mouseClick(s.window->FilterRG->button(1), Qt::LeftButton);
    QVERIFY(s.boxes.boxes.isEmpty());
    QCOMPARE(s.model()->shownRowCount(), 0);
    // The closed result keeps the grid's columns.
    QVERIFY(s.window->SverkaDBGridEh->visibleFields().contains("NSF"));
    QVERIFY(s.window->SverkaDBGridEh->visibleFields().contains("Ch", Qt::CaseInsensitive));
    QTest::mouseClick(s.window->FilterRG->button(0), Qt::LeftButton);
    QVERIFY(!s.window->SverkaDBGridEh->visibleFields().contains("Ch", Qt::CaseInsensitive));
    QVERIFY(s.window->SverkaDBGridEh->visibleFields().contains("RasNDS"));

    // A period outside the sample's documents gives an empty result.
    s.window->FirstPicker->setDate(QDate(2001, 1, 1));
    s.window->SecPicker->setDate(QDate(2001, 1, 31));
    QVERIFY(s.form());
    QCOMPARE(s.model()->shownRowCount(), 0);
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Information);
    // The notice has no caption.
    QCOMPARE(s.boxes.boxes[0].caption, QString());
    QCOMPARE(s.boxes.boxes[0].text, QString("Нет информации"));
    QVERIFY(s.window->TopPanel->isEnabled());
}

void TestWindow::resultThatCannotBeOpenedIsReported() {
    Session s(sample_->path());
    QVERIFY(s.form());
    // The working tables went with the connection's session.
    s.dataModule.call([](DbSession& d) { db::exec(d.connection, "DROP TABLE #tbSver3"); });
    // Reading the result again for the filter then fails, and the error names the missing table.
    QTest::mouseClick(s.window->FilterRG->button(1), Qt::LeftButton);
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Error);
    const QString text = s.boxes.boxes[0].text;
    QVERIFY2(text.startsWith("Не удалось открыть результат сверки: "), qPrintable(text));
    QVERIFY2(text.contains("tbSver3"), qPrintable(text));
}

void TestWindow::markerPaintsRowYellow() {
    Session s(sample_->path());
    QVERIFY(s.form());
    grid::GridModel* m = s.model();
    const int marker = m->fieldIndex("chColor");
    QVERIFY(marker >= 0);
    const int row = 2;
    // The background colours of every cell in the row, by name; an invalid colour means the
    // window's default.
    auto colours = [&] {
        QSet<QString> set;
        for (int c = 0; c < m->columnCount(); ++c)
            set << m->data(m->index(row, c), Qt::BackgroundRole).value<QColor>().name();
        return set;
    };
    QVERIFY(!colours().contains(QColor(Qt::yellow).name()));
    QVERIFY(m->setData(m->index(row, marker), Qt::Checked, Qt::CheckStateRole));
    // Once checked, every cell of the row is yellow and nothing else.
    QCOMPARE(colours(), QSet<QString>{QColor(Qt::yellow).name()});
    // Other rows keep the window colour.
    QVERIFY(!m->data(m->index(row + 1, 0), Qt::BackgroundRole).value<QColor>().isValid());
    QVERIFY(m->setData(m->index(row, marker), Qt::Unchecked, Qt::CheckStateRole));
    // Unchecked, the row goes back to the default background.
    QVERIFY(!m->data(m->index(row, 0), Qt::BackgroundRole).value<QColor>().isValid());
}

void TestWindow::sortMarkingSortsAndKeepsCurrentRow() {
    Session s(sample_->path());
    QVERIFY(s.form());
    grid::DataGrid* g = s.window->SverkaDBGridEh;
    grid::GridModel* m = s.model();
    // The row shown in the middle, so a sort would move it if the current row were not kept.
    const int current = m->sourceRow(m->shownRowCount() / 2);
    QVERIFY(g->setCurrentSourceRow(current));

    QHeaderView* header = g->view()->horizontalHeader();
    auto clickTitle = [&](const QString& field, Qt::KeyboardModifiers modifiers) {
        const int section = m->fieldIndex(field);
        // Five pixels into the section, clear of its edge, which would start a resize.
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    };
    // The partner ascending, then the document date: a second click turns it down.
    clickTitle("NamePredpr", Qt::NoModifier);
    // Ctrl adds a second sort key; a second Ctrl click on the same title turns it to descending.
    clickTitle("DateDoc", Qt::ControlModifier);
    clickTitle("DateDoc", Qt::ControlModifier);
    const QList<grid::SortMarking> expected = {{"NamePredpr", Qt::AscendingOrder},
                                               {"DateDoc", Qt::DescendingOrder}};
    QCOMPARE(g->sortMarkers(), expected);

    const int name = m->fieldIndex("NamePredpr");
    const int date = m->fieldIndex("DateDoc");
    for (int r = 1; r < m->shownRowCount(); ++r) {
        const QString a = m->value(m->sourceRow(r - 1), name).toString().toLower();
        const QString b = m->value(m->sourceRow(r), name).toString().toLower();
        // Names ascending, ignoring case; among equal names the dates descend.
        QVERIFY2(a <= b, qPrintable(a + " > " + b));
        if (a == b)
            QVERIFY(m->value(m->sourceRow(r - 1), date).toDate() >=
                    m->value(m->sourceRow(r), date).toDate());
    }
    // The current row follows its data through the sort.
    QCOMPARE(g->currentSourceRow(), current);

    // A new formation clears the markers.
    QVERIFY(s.form());
    QVERIFY(g->sortMarkers().isEmpty());
}

void TestWindow::enterMovesFocus_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("start date to end date") << "FirstPicker"
                                            << "SecPicker";
    QTest::newRow("check box to check box") << "ZeroNDSChB"
                                            << "DiffSprAndTovChB";
}

void TestWindow::enterMovesFocus() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    Session s(sample_->path());
    QVERIFY(s.activate());
    // Any name other than the first three gives DiffSprAndTovChB.
    auto control = [&](const QString& name) -> QWidget* {
        if (name == "FirstPicker")
            return s.window->FirstPicker;
        if (name == "SecPicker")
            return s.window->SecPicker;
        if (name == "ZeroNDSChB")
            return s.window->ZeroNDSChB;
        return s.window->DiffSprAndTovChB;
    };
    control(from)->setFocus();
    QTRY_VERIFY(control(from)->hasFocus());
    // Sent to the focus widget, which may be a child of the control, as with the pickers.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(control(to)->hasFocus());
    // Enter only moves the focus and starts no formation.
    QVERIFY(!s.window->jobRunning());
}

void TestWindow::modifiedEnterOnButtonsStartsFormation_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("forms");
    // Enter with Ctrl, Shift or Alt starts a formation from any of these buttons; plain Enter on
    // the export button only clicks it.
    QTest::newRow("Ctrl+Enter on the export button")
        << "CompleteSverkaBtn" << int(Qt::ControlModifier) << true;
    QTest::newRow("Shift+Enter on the Excel button")
        << "ExcelExportBtn" << int(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+Enter on the formation button") << "FormBtn" << int(Qt::AltModifier) << true;
    QTest::newRow("plain Enter on the export button")
        << "CompleteSverkaBtn" << int(Qt::NoModifier) << false;
}

void TestWindow::modifiedEnterOnButtonsStartsFormation() {
    QFETCH(QString, button);
    QFETCH(int, modifiers);
    QFETCH(bool, forms);
    Session s(sample_->path());
    QVERIFY(s.activate());
    // Names other than these two give CompleteSverkaBtn.
    QPushButton* b = button == "FormBtn"          ? s.window->FormBtn
                     : button == "ExcelExportBtn" ? s.window->ExcelExportBtn
                                                  : s.window->CompleteSverkaBtn;
    QSignalSpy clicked(b, &QPushButton::clicked);
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QSignalSpy finished(s.window.get(), &TfrmAct1N::FormationFinished);
    QTest::keyClick(b, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    // jobRunning is read at once, since the key starts the job or does not.
    QCOMPARE(s.window->jobRunning(), forms);
    if (forms) {
        QVERIFY(finished.wait(kFormTimeout));
        QVERIFY(s.window->CrT);
        // The key started the formation instead of the button's own action.
        if (b != s.window->FormBtn)
            QCOMPARE(clicked.count(), 0);
    } else {
        // Plain Enter is the button's own click (here the export's).
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!s.window->CrT);
    }
}

void TestWindow::closingDuringFormationEndsCleanly_data() {
    QTest::addColumn<bool>("shutDownFirst");
    // As the program does after its message loop: the data module first.
    QTest::newRow("data module shut down, then the window goes") << true;
    // The window going first cancels the job itself.
    QTest::newRow("window destroyed during the job") << false;
}

void TestWindow::closingDuringFormationEndsCleanly() {
    QFETCH(bool, shutDownFirst);
    QElapsedTimer clock;
    {
        Session s(sample_->path());
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QVERIFY(s.window->jobRunning());
        QVERIFY(s.window->close());
        // Started after the close, so it measures only the teardown.
        clock.start();
        if (shutDownFirst) {
            // shutdown(true) cancels the running job and returns only once the thread is idle.
            s.dataModule.shutdown(true);
            QVERIFY(!s.dataModule.isBusy());
        }
        // Destroying the window while the data module still exists; without the shutdown first,
        // the window cancels its job itself.
        s.window.reset();
        QVERIFY(!s.dataModule.isBusy());
    }
    // Thirty seconds bound the whole teardown, against a formation left to run out.
    QVERIFY(clock.elapsed() < 30000);
    // The next window works on a fresh data module.
    Session again(sample_->path());
    // A fresh Session after the teardown starts without any box and forms through to the end.
    QVERIFY(again.boxes.boxes.isEmpty());
    QVERIFY(again.form());
    QCOMPARE(again.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
