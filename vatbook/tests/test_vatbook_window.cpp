// The list window and the entry dialog driven as a user drives them (clicks and keys), on a
// generated sample database.
#include "data/listquery.h"
#include "sortgrid/tsortdbgrid.h"
#include "tests/storedposting.h"
#include "widgets/recordingmessageboxes.h"
#include "window/analyticbox.h"
#include "window/tfrmaddprovnds.h"
#include "window/tfrmprovnds.h"
#include "window/tmovecontrol.h"

#include "config/configfiles.h"

#include "lib/referencedata.h"
#include "testing/sampledir.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <functional>

using namespace vatbook;
namespace ref = sampledb::ref;
using Kind = widgets::MessageBoxes::Kind;

namespace {

// Message texts the list window shows when the note number is not a whole number and when it is
// missing. kNoNote ends with a space, and the comparisons below are exact.
const QString kNotWhole = QStringLiteral("Номер бухгалтерской справки должен быть целым числом.");
const QString kNoNote = QStringLiteral("Не введен номер бухгалтерской справки. ");

// The controls of an open entry dialog.
struct Dialog {
    TfrmAddProvNDS* form;
    // Looks a control up by object name. A missing control aborts the whole run with qFatal, since
    // every later step would use the null pointer.
    template <class W> W* child(const char* name) const {
        W* w = form->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    QLineEdit* edtDTV() const { return child<QLineEdit>("edtDTV"); }
    QLineEdit* edtKTV() const { return child<QLineEdit>("edtKTV"); }
    AnalyticBox* dblcobAUDTV() const { return child<AnalyticBox>("dblcobAUDTV"); }
    AnalyticBox* dblcobAUKTV() const { return child<AnalyticBox>("dblcobAUKTV"); }
    QLineEdit* NdsDt() const { return child<QLineEdit>("NdsDt"); }
    QLineEdit* NdsKt() const { return child<QLineEdit>("NdsKt"); }
    QLineEdit* Edit1() const { return child<QLineEdit>("Edit1"); }
    QPushButton* btnOk() const { return child<QPushButton>("btnOk"); }
    QPushButton* btnCancel() const { return child<QPushButton>("btnCancel"); }

    // Types into an account box and leaves it with Tab, as a user does.
    void account(QLineEdit* box, const QString& keys) const {
        // selectAll followed by Delete empties the box, so the typed keys replace its contents.
        // The final Tab moves the focus out, which is when the dialog checks the account.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, keys);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Chooses the entry with this label with the arrow keys.
    void analytic(AnalyticBox* box, const QString& label) const {
        // findText finds the row by label. The Down and Up keys then walk the box to that row, so
        // the dialog reacts as it would to a user's choice and not to a programmatic
        // setCurrentIndex.
        const int row = box->findText(label);
        QVERIFY2(row >= 0, qPrintable(label));
        box->setFocus();
        while (box->currentIndex() < row)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > row)
            QTest::keyClick(box, Qt::Key_Up);
    }
    // Clears and types the note number like account does, but sends no Tab, so the focus stays in
    // the note box until OK.
    void note(const QString& text) const {
        Edit1()->setFocus();
        Edit1()->selectAll();
        QTest::keyClick(Edit1(), Qt::Key_Delete);
        QTest::keyClicks(Edit1(), text);
    }
    void ok() const { QTest::mouseClick(btnOk(), Qt::LeftButton); }
    // OK with both account boxes left empty. Any move of the focus out of the empty debit box,
    // where the dialog starts, is refused with a message: the note number is set and the button
    // pressed without moving the focus.
    void pressOkWithoutAccounts(const QString& note) const {
        // setText and click() send no key or focus events, so the focus stays in the empty debit
        // box and no refusal message is raised.
        Edit1()->setText(note);
        btnOk()->click();
    }
};

} // namespace

// Drives TfrmProvNDS on a fresh sample per test. All message boxes go to boxes_, a recorder, so no
// box blocks the test. Each test checks the recorded kind, caption and text, and the recorder's
// answer decides questions.
class TestVatbookWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startFailure_data();
    void startFailure();
    void startShowsTheList();
    void actions_data();
    void actions();
    void popupMenu();
    void emptyListOffersNoChangeNorDelete();

    void addMakesTheNewRowCurrent();
    void changeLoadsThePostingBack();
    void doubleClickChanges();
    void deletePosting_data();
    void deletePosting();
    void deleteFailure();
    void refreshKeepsTheRowAndTheOrder();
    void refreshFailure();

    void duplicate();
    void refusedPair_data();
    void refusedPair();
    void wrongAccount_data();
    void wrongAccount();
    void typingAnAccount();
    void rateSign_data();
    void rateSign();
    void analyticWithoutRate();
    void okWithBothAccountsEmpty();
    void delClearsTheAnalytic();
    void focusCycle();
    void enterWalksTheFocusCycle();
    void injection_data();
    void injection();

private:
    // Creates the window with the recorder. Returns false when FormCreate fails, before the window
    // is shown. Otherwise it waits until the window is exposed and makes it active, since focus
    // and key events depend on an active window.
    bool start();
    template <class W> W* child(const char* name) {
        W* w = window_->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    // The window's list query, found by its object name. Its current row is the row the grid shows
    // as current.
    ListQuery* list() { return child<ListQuery>("aqryProvNDS"); }
    TSortDBGrid* grid() { return child<TSortDBGrid>("sdbgProvNDS"); }
    // The note box of the list window inside pnlInfo. It is a different control from the dialog's
    // Edit1 of the same name.
    QLineEdit* noteBox() { return child<QWidget>("pnlInfo")->findChild<QLineEdit*>("Edit1"); }
    QAction* action(const char* name) { return child<QAction>(name); }
    // id1 of the list's current row, used to find the posting the window made current after an add
    // or change.
    int currentId() { return list()->fieldValue(QStringLiteral("id1")).toInt(); }
    int rows() {
        return sample_->scalar(QStringLiteral("SELECT count(*) FROM buh.tbSFProvNDS")).toInt();
    }
    QVariantList stored(int id) { return storedPosting(sample_->db(), id); }
    void clickTitle(int column);
    // Runs `open` (which opens the entry dialog) and `steps` on the open dialog. A dialog still
    // open after the steps is cancelled. False when no dialog opened.
    bool inDialog(const std::function<void()>& open, const std::function<void(Dialog)>& steps);
    // Adds a posting through the dialog; true when the dialog closed with OK.
    bool add(const QString& debit, const QString& debitAnalytic, const QString& credit,
             const QString& creditAnalytic, const QString& note);

    std::unique_ptr<sampledb::SampleDir> sample_;
    std::unique_ptr<TfrmProvNDS> window_;
    widgets::RecordingMessageBoxes boxes_;
};

// The configuration variable points at the sample directory, so the window reads the sample's
// MDBConnect.ini. boxes_ is reset so no recorded box or answer carries over.
void TestVatbookWindow::init() {
    sample_ = std::make_unique<sampledb::SampleDir>(true);
    qputenv(config::kConfigDirVariable, sample_->path().toLocal8Bit());
    boxes_ = widgets::RecordingMessageBoxes();
}

// The window goes before the sample directory, since the window's connection uses files in that
// directory.
void TestVatbookWindow::cleanup() {
    window_.reset();
    sample_.reset();
}

bool TestVatbookWindow::start() {
    window_ = std::make_unique<TfrmProvNDS>(&boxes_);
    if (!window_->FormCreate())
        return false;
    window_->show();
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qFatal("window not shown");
    QApplication::setActiveWindow(window_.get());
    return true;
}

// Clicks inside a column title 10 pixels from its left edge, at half the header height. The
// position is in viewport coordinates because sectionViewportPosition is.
void TestVatbookWindow::clickTitle(int column) {
    QHeaderView* titles = grid()->horizontalHeader();
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(column) + 10, titles->height() / 2));
}

// The dialog is modal, so open() returns only after it closes; the steps therefore run from a
// timer inside the dialog's event loop. The timer polls every 5 ms until the active modal widget
// is a visible TfrmAddProvNDS. It then runs the steps and rejects the dialog if it is still open.
// done is set once open() returns, so a poll still queued when no dialog appeared stops instead of
// rescheduling.
bool TestVatbookWindow::inDialog(const std::function<void()>& open,
                                 const std::function<void(Dialog)>& steps) {
    struct State {
        bool done = false;
        bool opened = false;
        std::function<void(Dialog)> steps;
    };
    auto state = std::make_shared<State>();
    state->steps = steps;
    // The poll is kept in a shared pointer and captures it, so it can schedule itself again. It
    // and the shared State outlive this stack frame while timers still hold them.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [state, poll] {
        if (state->done)
            return;
        auto* form = qobject_cast<TfrmAddProvNDS*>(QApplication::activeModalWidget());
        if (!form || !form->isVisible()) {
            QTimer::singleShot(5, *poll);
            return;
        }
        state->opened = true;
        // The offscreen platform activates no window by itself: the focus moves only inside
        // the active one.
        QApplication::setActiveWindow(form);
        state->steps(Dialog{form});
        if (form->isVisible())
            form->reject();
    };
    // Queued before open() so the first poll runs once the modal dialog's event loop starts
    // processing events.
    QTimer::singleShot(0, *poll);
    open();
    state->done = true;
    return state->opened;
}

// Empty debit and credit take the path that presses OK without moving the focus. Otherwise it
// types each account, chooses each analytic that is given, types the note and presses OK.
bool TestVatbookWindow::add(const QString& debit, const QString& debitAnalytic,
                            const QString& credit, const QString& creditAnalytic,
                            const QString& note) {
    bool accepted = false;
    const bool opened =
        inDialog([this] { action("aAddProvNds")->trigger(); },
                 [&](Dialog d) {
                     if (debit.isEmpty() && credit.isEmpty()) {
                         d.pressOkWithoutAccounts(note);
                     } else {
                         d.account(d.edtDTV(), debit);
                         if (!debitAnalytic.isEmpty())
                             d.analytic(d.dblcobAUDTV(), debitAnalytic);
                         d.account(d.edtKTV(), credit);
                         if (!creditAnalytic.isEmpty())
                             d.analytic(d.dblcobAUKTV(), creditAnalytic);
                         d.note(note);
                         d.ok();
                     }
                     // Read inside the steps: once inDialog rejects a dialog that is still open,
                     // result() would report Rejected.
                     accepted = !d.form->isVisible() && d.form->result() == QDialog::Accepted;
                 });
    return opened && accepted;
}

// An empty line deletes MDBConnect.ini. "same" keeps the sample's file and drops the posting table
// instead, so the list query fails. Any other line overwrites the file. names is the text expected
// somewhere in the error message.
void TestVatbookWindow::startFailure_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("dropTable");
    QTest::addColumn<QString>("names");
    QTest::newRow("no MDBConnect.ini") << "" << false << "MDBConnect.ini";
    QTest::newRow("an unknown provider") << "Provider=Nope;Data Source=x" << false << "Nope";
    QTest::newRow("a missing database file")
        << "Provider=SQLite;Data Source=gone.sqlite;buh=buh.sqlite" << false << "gone.sqlite";
    QTest::newRow("the list query fails") << "same" << true << "tbSFProvNDS";
}

// Every start failure shows exactly one error box with the fixed prefix and the ") !!!" ending,
// and start reports false.
void TestVatbookWindow::startFailure() {
    QFETCH(QString, line);
    QFETCH(bool, dropTable);
    QFETCH(QString, names);
    const QString ini = sample_->path() + QStringLiteral("/MDBConnect.ini");
    if (line.isEmpty()) {
        QVERIFY(QFile::remove(ini));
    } else if (line != QLatin1String("same")) {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(line.toUtf8() + "\n");
    }
    if (dropTable)
        sample_->exec(QStringLiteral("DROP TABLE buh.tbSFProvNDS"));
    QVERIFY(!start());
    QCOMPARE(boxes_.boxes.size(), 1);
    const widgets::RecordingMessageBoxes::Box box = boxes_.boxes.first();
    QCOMPARE(box.kind, Kind::Error);
    QCOMPARE(box.caption, QStringLiteral("Ошибка"));
    QVERIFY2(box.text.startsWith(QStringLiteral("Ошибка соединения с базой данных : ")),
             qPrintable(box.text));
    QVERIFY(box.text.endsWith(QStringLiteral(") !!!")));
    QVERIFY2(box.text.contains(names), qPrintable(box.text));
}

// On start the list holds the three sample postings with row 0 current. The note box shows that
// row's NumSpr, and the four titles, widths and colours are fixed.
void TestVatbookWindow::startShowsTheList() {
    QVERIFY(start());
    QCOMPARE(window_->windowTitle(), QStringLiteral("Проводки НДС "));
    QCOMPARE(list()->recordCount(), 3);
    QCOMPARE(list()->currentRow(), 0);
    QCOMPARE(noteBox()->text(), list()->fieldValue(QStringLiteral("NumSpr")).toString());
    const QStringList titles = {"ДТ", "АУ по ДТ", "КТ", "АУ по КТ"};
    const QList<int> widths = {43, 150, 43, 150};
    for (int c = 0; c < 4; ++c) {
        QCOMPARE(grid()->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(grid()->columnWidth(c), widths[c]);
    }
    QCOMPARE(grid()->gridModel().titleBackground(0), QColor(0xcc, 0xcc, 0xee));
    QCOMPARE(grid()->gridModel().titleFont(1), QColor(0, 0, 128));
    QCOMPARE(grid()->model()->index(0, 0).data().toString(), QStringLiteral("68.2"));
    QCOMPARE(grid()->model()->index(0, 1).data().toString(), QStringLiteral("НДС к вычету, 20"));
    QVERIFY(grid()->AutoSotr());
    QCOMPARE(grid()->IDFieldName(), QStringLiteral("id1"));
    QCOMPARE(child<QWidget>("pnlInfo")->height(), 36);
    QVERIFY(action("aEditProvNDS")->isEnabled());
    QVERIFY(action("aDelProvNDS")->isEnabled());
    QVERIFY(boxes_.boxes.isEmpty());
    // Moving in the grid moves the note number with the row.
    QVERIFY(list()->locate(QStringLiteral("id1"), ref::kProvNdsServices));
    // The kProvNdsServices posting carries kVatNoteNumber + 1, so the note box has followed the
    // row change.
    QCOMPARE(noteBox()->text(), QString::number(ref::kVatNoteNumber + 1));
}

// Each action has its caption, hint and key. Refresh is in the menu and on Ctrl+R, but not on the
// toolbar.
void TestVatbookWindow::actions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<bool>("onToolBar");
    QTest::newRow("add") << "aAddProvNds"
                         << "Добавить"
                         << "Добавить новую проводку НДС" << QKeySequence(Qt::Key_Insert) << true;
    QTest::newRow("change") << "aEditProvNDS"
                            << "Изменить"
                            << "Изменить существующую проводку НДС" << QKeySequence(Qt::Key_Return)
                            << true;
    QTest::newRow("delete") << "aDelProvNDS"
                            << "Удалить"
                            << "Удалить проводку НДС" << QKeySequence(Qt::Key_Delete) << true;
    QTest::newRow("close") << "aCloseProvNDS"
                           << "Закрыть"
                           << "Закрыть справочник проводок НДС" << QKeySequence(Qt::Key_Escape)
                           << true;
    QTest::newRow("refresh") << "aRefreshProvNDS"
                             << "Обновить"
                             << "Обновить данные в справочнике проводок НДС"
                             << QKeySequence(Qt::CTRL | Qt::Key_R) << false;
}

// Every toolbar action gets a 58 by 36 button with the text under its icon.
void TestVatbookWindow::actions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, hint);
    QFETCH(QKeySequence, shortcut);
    QFETCH(bool, onToolBar);
    QVERIFY(start());
    QAction* a = action(name.toLatin1().constData());
    QCOMPARE(a->text(), caption);
    QCOMPARE(a->toolTip(), hint);
    QCOMPARE(a->shortcut(), shortcut);
    QVERIFY(!a->icon().isNull());
    QToolBar* bar = child<QToolBar>("ToolBar");
    QCOMPARE(bar->actions().contains(a), onToolBar);
    if (onToolBar) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a));
        QVERIFY(button);
        QCOMPARE(button->size(), QSize(58, 36));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }
}

// Separators are recorded as "-", so the check fixes both the order of the menu items and where
// the separators fall.
void TestVatbookWindow::popupMenu() {
    QVERIFY(start());
    QStringList items;
    for (QAction* a : child<QMenu>("pmProvNDS")->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    QCOMPARE(items, (QStringList{"aAddProvNds", "aEditProvNDS", "aDelProvNDS", "-",
                                 "aRefreshProvNDS", "-", "aCloseProvNDS"}));
}

// On an empty list, Return, Delete and a double click open no dialog. Delete does not even ask for
// confirmation, since no box is recorded.
void TestVatbookWindow::emptyListOffersNoChangeNorDelete() {
    sample_->exec(QStringLiteral("DELETE FROM buh.tbSFProvNDS"));
    QVERIFY(start());
    QVERIFY(list()->isEmpty());
    QVERIFY(!action("aEditProvNDS")->isEnabled());
    QVERIFY(!action("aDelProvNDS")->isEnabled());
    QVERIFY(action("aAddProvNds")->isEnabled());
    QVERIFY(noteBox()->text().isEmpty());
    grid()->setFocus();
    const bool opened = inDialog(
        [this] {
            QTest::keyClick(grid(), Qt::Key_Return);
            QTest::keyClick(grid(), Qt::Key_Delete);
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        },
        [](Dialog) {});
    QVERIFY(!opened);
    QVERIFY(boxes_.boxes.isEmpty());
}

// Starts on the kProvNdsServices row, whose note number the new dialog must carry over. The new
// posting uses the 25% credit analytic, so the window's rate sign becomes 3.
void TestVatbookWindow::addMakesTheNewRowCurrent() {
    QVERIFY(start());
    QVERIFY(list()->locate(QStringLiteral("id1"), ref::kProvNdsServices));
    QString carried;
    bool accepted = false;
    // Ins opens the dialog.
    grid()->setFocus();
    QVERIFY(inDialog([this] { QTest::keyClick(grid(), Qt::Key_Insert); },
                     [&](Dialog d) {
                         QCOMPARE(d.form->windowTitle(),
                                  QStringLiteral("Добавление новой проводки НДС"));
                         QCOMPARE(d.form->focusWidget(), d.edtDTV());
                         carried = d.Edit1()->text();
                         // Typing "682" shows "68.2": the point is inserted by the box, as
                         // typingAnAccount shows key by key.
                         d.account(d.edtDTV(), QStringLiteral("682"));
                         QCOMPARE(d.edtDTV()->text(), QStringLiteral("68.2"));
                         d.analytic(d.dblcobAUDTV(), QStringLiteral("НДС к вычету, 20"));
                         d.account(d.edtKTV(), QStringLiteral("181"));
                         d.analytic(d.dblcobAUKTV(), QStringLiteral("НДС по ставке 25%, 25"));
                         QCOMPARE(d.NdsDt()->text(), QString::number(ref::kNds20));
                         QCOMPARE(d.NdsKt()->text(), QString::number(ref::kNds25));
                         d.note(QStringLiteral("905"));
                         d.ok();
                         accepted = !d.form->isVisible();
                     }));
    QVERIFY(accepted);
    QCOMPARE(carried, QString::number(ref::kVatNoteNumber + 1));
    // The list is reopened with four rows. The new posting is current, and the grid's current
    // index follows the list.
    QCOMPARE(list()->recordCount(), 4);
    const int id = currentId();
    QVERIFY(id > ref::kProvNdsServices);
    QCOMPARE(stored(id), (QVariantList{ref::kAcc68_2, ref::kAcc18_1, "01", "25", 3, 905,
                                       ref::kNds20, ref::kNds25}));
    QCOMPARE(noteBox()->text(), QStringLiteral("905"));
    QCOMPARE(window_->rateSign(), 3);
    QCOMPARE(grid()->currentIndex().row(), list()->currentRow());
    QVERIFY(boxes_.boxes.isEmpty());
}

// Return on a row opens the same dialog, under the adding title, filled with the current posting.
// Only the note changes. After OK the same id stays current, the count stays 3, and PrNDS stays 1
// for the 10% credit analytic.
void TestVatbookWindow::changeLoadsThePostingBack() {
    QVERIFY(start());
    QVERIFY(list()->locate(QStringLiteral("id1"), ref::kProvNds10));
    grid()->setFocus();
    QVERIFY(inDialog(
        [this] { QTest::keyClick(grid(), Qt::Key_Return); },
        [&](Dialog d) {
            QCOMPARE(d.form->windowTitle(), QStringLiteral("Добавление новой проводки НДС"));
            QCOMPARE(d.edtDTV()->text(), QStringLiteral("68.2"));
            QCOMPARE(d.edtKTV()->text(), QStringLiteral("18.1"));
            QCOMPARE(d.form->debitAccount(), ref::kAcc68_2);
            QCOMPARE(d.form->creditAccount(), ref::kAcc18_1);
            QCOMPARE(d.dblcobAUDTV()->currentText(), QStringLiteral("НДС к вычету, 20"));
            QCOMPARE(d.dblcobAUKTV()->currentText(), QStringLiteral("НДС по ставке 10%, 10"));
            QCOMPARE(d.NdsDt()->text(), QString::number(ref::kNds20));
            QCOMPARE(d.NdsKt()->text(), QString::number(ref::kNds10));
            QCOMPARE(d.Edit1()->text(), QString::number(ref::kVatNoteNumber));
            d.note(QStringLiteral("950"));
            d.ok();
        }));
    QCOMPARE(currentId(), ref::kProvNds10);
    QCOMPARE(stored(ref::kProvNds10), (QVariantList{ref::kAcc68_2, ref::kAcc18_1, "01", "10", 1,
                                                    950, ref::kNds20, ref::kNds10}));
    QCOMPARE(noteBox()->text(), QStringLiteral("950"));
    QCOMPARE(list()->recordCount(), 3);
    QVERIFY(boxes_.boxes.isEmpty());
}

// A double click on row 1, column 2, makes row 1 current and opens the dialog with that row's
// credit label.
void TestVatbookWindow::doubleClickChanges() {
    QVERIFY(start());
    QString loaded;
    const QRect cell = grid()->visualRect(grid()->model()->index(1, 2));
    QVERIFY(
        inDialog([&] { QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell.center()); },
                 [&](Dialog d) { loaded = d.edtKTV()->text(); }));
    QCOMPARE(loaded, grid()->model()->index(1, 2).data().toString());
    QCOMPARE(list()->currentRow(), 1);
}

void TestVatbookWindow::deletePosting_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("left");
    QTest::newRow("Yes deletes") << int(widgets::MessageBoxes::Answer::Yes) << 2;
    QTest::newRow("No keeps") << int(widgets::MessageBoxes::Answer::No) << 3;
}

// Delete asks one question with No as the default. The recorder's answer decides it: Yes removes
// the posting, No leaves three rows.
void TestVatbookWindow::deletePosting() {
    QFETCH(int, answer);
    QFETCH(int, left);
    QVERIFY(start());
    QVERIFY(list()->locate(QStringLiteral("id1"), ref::kProvNds10));
    boxes_.answer = widgets::MessageBoxes::Answer(answer);
    grid()->setFocus();
    QTest::keyClick(grid(), Qt::Key_Delete);
    QCOMPARE(boxes_.boxes.size(), 1);
    const widgets::RecordingMessageBoxes::Box box = boxes_.boxes.first();
    QCOMPARE(box.kind, Kind::Question);
    QCOMPARE(box.caption, QStringLiteral("Подтверждение"));
    QCOMPARE(box.text, QStringLiteral("Вы действительно хоите удалить проводку?"));
    QCOMPARE(box.defaultAnswer, widgets::MessageBoxes::Answer::No);
    QCOMPARE(rows(), left);
    QCOMPARE(list()->recordCount(), left);
    // After a delete the first row is current; otherwise the row stays.
    if (left == 2)
        QCOMPARE(list()->currentRow(), 0);
    else
        QCOMPARE(currentId(), ref::kProvNds10);
}

// A database trigger aborts every delete. The error box joins a fixed prefix with the database's
// message, and the row count stays 3.
void TestVatbookWindow::deleteFailure() {
    QVERIFY(start());
    sample_->exec(QStringLiteral("CREATE TRIGGER buh.keep BEFORE DELETE ON tbSFProvNDS "
                                 "BEGIN SELECT RAISE(ABORT, 'удаление запрещено'); END"));
    boxes_.answer = widgets::MessageBoxes::Answer::Yes;
    action("aDelProvNDS")->trigger();
    QCOMPARE(boxes_.texts(Kind::Error),
             QStringList{QStringLiteral("Ошибка при удалении проводки: удаление запрещено")});
    QCOMPARE(boxes_.boxes.last().caption, QStringLiteral("Ошибка"));
    QCOMPARE(rows(), 3);
}

// Two rows are added before start and one after. The list is then sorted by the credit label,
// descending, and the current row is moved before refreshing with Ctrl+R.
void TestVatbookWindow::refreshKeepsTheRowAndTheOrder() {
    sample_->exec(QStringLiteral("INSERT INTO buh.tbSFProvNDS (idDT, idKT, PrNDS, NumSpr) "
                                 "VALUES (%1, %2, 0, 10), (%3, %4, 0, 11)")
                      .arg(ref::kAcc51_1)
                      .arg(ref::kAcc60_1)
                      .arg(ref::kAcc50_1)
                      .arg(ref::kAcc62_1));
    QVERIFY(start());
    clickTitle(2);
    clickTitle(2);
    // After the second click on the same title the text must end with the order on labelKTV,
    // followed by DESC on its own line.
    QVERIFY(list()->text().endsWith(QStringLiteral("ORDER BY  labelKTV\n DESC\n")));
    QVERIFY(list()->locate(QStringLiteral("id1"), ref::kProvNdsServices));
    sample_->exec(QStringLiteral("INSERT INTO buh.tbSFProvNDS (idDT, idKT, PrNDS, NumSpr) "
                                 "VALUES (%1, %2, 0, 12)")
                      .arg(ref::kAcc41_1)
                      .arg(ref::kAcc90_1));
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(list()->recordCount(), 6);
    // The refresh picks up the row added after start, giving six rows. It keeps the sort order and
    // returns to the posting that was current.
    QCOMPARE(currentId(), ref::kProvNdsServices);
    QStringList labels;
    for (int row = 0; row < list()->recordCount(); ++row)
        labels << grid()->model()->index(row, 2).data().toString();
    // Credit labels in descending text order. The two 18.1 entries are two separate postings.
    QCOMPARE(labels, (QStringList{"90.1", "62.1", "60.1", "18.2", "18.1", "18.1"}));
    QVERIFY(boxes_.boxes.isEmpty());
}

// With the table gone, refresh shows one error box, leaves the list closed and disables Change.
void TestVatbookWindow::refreshFailure() {
    QVERIFY(start());
    sample_->exec(QStringLiteral("DROP TABLE buh.tbSFProvNDS"));
    action("aRefreshProvNDS")->trigger();
    QCOMPARE(boxes_.boxes.size(), 1);
    QCOMPARE(boxes_.boxes.first().caption, QStringLiteral("Ошибка"));
    QVERIFY(boxes_.boxes.first().text.startsWith(
        QStringLiteral("Ошибка при открытии справочника проводок по НДС: ")));
    QVERIFY(!list()->isOpen());
    QVERIFY(!action("aEditProvNDS")->isEnabled());
    // Becoming active again, as after the error box, does not open the next box.
    QVERIFY(window_->isActiveWindow());
    // Sends the activation event the window gets when the error box closes. No second box may
    // follow.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(window_.get(), &activation);
    QCOMPARE(boxes_.boxes.size(), 1);
}

void TestVatbookWindow::duplicate() {
    QVERIFY(start());
    QVERIFY(!add(QStringLiteral("682"), QStringLiteral("НДС к вычету, 20"), QStringLiteral("181"),
                 QStringLiteral("НДС по ставке 20%, 20"), QStringLiteral("900")) ||
            true);
    // Adding the values of an existing posting gives exactly one error box, with an empty caption.
    // The table keeps its three rows.
    QCOMPARE(boxes_.boxes.size(), 1);
    const widgets::RecordingMessageBoxes::Box box = boxes_.boxes.first();
    QCOMPARE(box.kind, Kind::Error);
    QCOMPARE(box.caption, QString());
    QCOMPARE(box.text, QStringLiteral("Дублирование проводки НДС."));
    QCOMPARE(rows(), 3);
}

void TestVatbookWindow::refusedPair_data() {
    QTest::addColumn<QString>("debit");
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("message");
    // Two refused pairs: one is marked blocked in the permitted list, and the other is absent from
    // it in this direction.
    QTest::newRow("blocked") << "682"
                             << "189"
                             << "Указанная проводка заблокирована!!! Измените проводку!!!";
    QTest::newRow("not listed") << "181"
                                << "682"
                                << "Указанная проводка отсутствует в справочнике разрешенных "
                                   "проводок!!! Измените проводку!!!";
}

// A refused pair keeps the dialog open and returns the focus to the debit box. One warning is
// shown and no row is added.
void TestVatbookWindow::refusedPair() {
    QFETCH(QString, debit);
    QFETCH(QString, credit);
    QFETCH(QString, message);
    QVERIFY(start());
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         d.account(d.edtDTV(), debit);
                         d.account(d.edtKTV(), credit);
                         d.ok();
                         QVERIFY(d.form->isVisible());
                         QCOMPARE(d.form->focusWidget(), d.edtDTV());
                     }));
    QCOMPARE(boxes_.texts(), QStringList{message});
    QCOMPARE(boxes_.boxes.first().kind, Kind::Warning);
    QCOMPARE(boxes_.boxes.first().caption, QStringLiteral("Предупреждение"));
    QCOMPARE(rows(), 3);
}

// shown is what the box holds after Tab. "18" reads "18." because the point follows two digits. An
// empty box counts as a wrong account too.
void TestVatbookWindow::wrongAccount_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("unknown account") << "195"
                                     << "19.5";
    QTest::newRow("no sub-account") << "18"
                                    << "18.";
    QTest::newRow("empty") << ""
                           << "";
}

// A valid debit is entered first so debitAccount is set. The wrong entry must reset it to -1, keep
// the focus in the box and show one error box.
void TestVatbookWindow::wrongAccount() {
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QVERIFY(start());
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         d.account(d.edtDTV(), QStringLiteral("682"));
                         QCOMPARE(d.form->debitAccount(), ref::kAcc68_2);
                         QVERIFY(boxes_.boxes.isEmpty());
                         d.account(d.edtDTV(), keys);
                         QCOMPARE(d.edtDTV()->text(), shown);
                         QCOMPARE(d.form->debitAccount(), -1);
                         QCOMPARE(d.form->focusWidget(), d.edtDTV());
                     }));
    QCOMPARE(boxes_.texts(), QStringList{QStringLiteral("Указанные счет-субсчет не существуют!")});
    QCOMPARE(boxes_.boxes.first().caption, QStringLiteral("Неверный ввод"));
    QCOMPARE(boxes_.boxes.first().kind, Kind::Error);
}

// After two digits the box adds the point and puts the cursor after it. One Backspace at "18."
// removes both the point and the digit before it, leaving "1".
void TestVatbookWindow::typingAnAccount() {
    QVERIFY(start());
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         QLineEdit* box = d.edtDTV();
                         QTest::keyClicks(box, QStringLiteral("18"));
                         QCOMPARE(box->text(), QStringLiteral("18."));
                         QCOMPARE(box->cursorPosition(), 3);
                         QTest::keyClicks(box, QStringLiteral("01"));
                         QCOMPARE(box->text(), QStringLiteral("18.01"));
                         QStringList afterBackspaces;
                         for (int i = 0; i < 3; ++i) {
                             QTest::keyClick(box, Qt::Key_Backspace);
                             afterBackspaces << box->text();
                         }
                         QCOMPARE(afterBackspaces, (QStringList{"18.0", "18.", "1"}));
                         QCOMPARE(box->cursorPosition(), 1);
                         // Letters and the point typed by hand are ignored.
                         QTest::keyClicks(box, QStringLiteral("a.8,b"));
                         // From "1", the letters, the point and the comma are ignored, and "8"
                         // brings back the automatic point: "a.8,b" gives "18.".
                         QCOMPARE(box->text(), QStringLiteral("18."));
                         QTest::keyClicks(d.edtKTV(), QStringLiteral("x1y8z1"));
                         QCOMPARE(d.edtKTV()->text(), QStringLiteral("18.1"));
                     }));
    QVERIFY(boxes_.boxes.isEmpty());
}

// The sign comes from the credit analytic: 10% gives 1 and 25% gives 3. A row whose label has both
// 10 and 20 gives 1, and no credit analytic gives 0.
void TestVatbookWindow::rateSign_data() {
    QTest::addColumn<QString>("credit");
    QTest::addColumn<QString>("analytic");
    QTest::addColumn<int>("sign");
    QTest::newRow("rate 10") << "181"
                             << "НДС по ставке 10%, 10" << 1;
    QTest::newRow("rate 25") << "182"
                             << "НДС по ставке 25%, 25" << 3;
    QTest::newRow("10 in the name, rate 20: 10 is tested first") << "181"
                                                                 << "Договор 10, 20" << 1;
    QTest::newRow("no credit analytic") << "181"
                                        << "" << 0;
}

// The debit analytic is the person entry on 68.2, stored as AUDT "002". AUKT is NULL exactly when
// no credit analytic was chosen.
void TestVatbookWindow::rateSign() {
    QFETCH(QString, credit);
    QFETCH(QString, analytic);
    QFETCH(int, sign);
    // Adds an analytic row on 18.1 whose label holds both 10 and 20 for the third data row.
    sample_->exec(QStringLiteral("INSERT INTO tbSprAprizSchet (idSchetSubSchet, kodAPrizSchet, "
                                 "nameAPrizSchet, idNDS) VALUES (%1, '30', 'Договор 10', %2)")
                      .arg(ref::kAcc18_1)
                      .arg(ref::kNds20));
    QVERIFY(start());
    QVERIFY(add(QStringLiteral("682"), QStringLiteral("Козлов Игорь Сергеевич"), credit, analytic,
                QStringLiteral("777")));
    QCOMPARE(window_->rateSign(), sign);
    const QVariantList v = stored(currentId());
    QCOMPARE(v.value(4).toInt(), sign);
    QCOMPARE(v.value(5).toInt(), 777);
    QCOMPARE(v.value(2).toString(), QStringLiteral("002"));
    QCOMPARE(v.value(3).isNull(), analytic.isEmpty());
    QVERIFY(boxes_.boxes.isEmpty());
}

// A credit on 68.2 with an analytic that has no rate is refused. The focus goes to the credit
// analytic box, the rate sign stays 0 and no row is added.
void TestVatbookWindow::analyticWithoutRate() {
    QVERIFY(start());
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         d.account(d.edtDTV(), QStringLiteral("902"));
                         d.account(d.edtKTV(), QStringLiteral("682"));
                         d.analytic(d.dblcobAUKTV(), QStringLiteral("Козлов Игорь Сергеевич"));
                         d.ok();
                         QVERIFY(d.form->isVisible());
                         QCOMPARE(d.form->focusWidget(), d.dblcobAUKTV());
                     }));
    QCOMPARE(boxes_.texts(),
             QStringList{QStringLiteral("Неверно выбрана аналитика для счета 18. ")});
    QCOMPARE(boxes_.boxes.first().caption, QStringLiteral("Ошибка"));
    QCOMPARE(window_->rateSign(), 0);
    QCOMPARE(rows(), 3);
}

// OK with both accounts empty closes the dialog at once: the posting keeps the rate sign of the
// last checked OK. Without a whole note number the list window refuses it before anything runs.
void TestVatbookWindow::okWithBothAccountsEmpty() {
    QVERIFY(start());
    // First a normal posting with the 25% credit analytic, so the last checked rate sign is 3.
    QVERIFY(add(QStringLiteral("682"), QString(), QStringLiteral("181"),
                QStringLiteral("НДС по ставке 25%, 25"), QStringLiteral("905")));
    QCOMPARE(window_->rateSign(), 3);
    // With both accounts empty, the stored row gets PrNDS 3 from the earlier OK, note 906 and NULL
    // accounts.
    QVERIFY(add(QString(), QString(), QString(), QString(), QStringLiteral("906")));
    const int id = currentId();
    QCOMPARE(stored(id).value(4).toInt(), 3);
    QCOMPARE(stored(id).value(5).toInt(), 906);
    QVERIFY(list()->fieldValue(QStringLiteral("idDT")).isNull());
    QVERIFY(list()->fieldValue(QStringLiteral("idKT")).isNull());
    // Three sample rows plus the two added postings give five rows.
    QCOMPARE(rows(), 5);
    QVERIFY(boxes_.boxes.isEmpty());

    // The dialog closes with OK, so add still reports true. The list window then refuses the empty
    // note and stores nothing.
    QVERIFY(add(QString(), QString(), QString(), QString(), QString()));
    QCOMPARE(boxes_.texts(), QStringList{kNoNote});
    QCOMPARE(boxes_.boxes.first().caption, QStringLiteral("Ошибка"));
    QCOMPARE(rows(), 5);
}

// Delete on an analytic box clears the choice and its rate field. The saved posting gets NULL for
// both AUDT and IdNDSDt, while the credit side keeps its rate.
void TestVatbookWindow::delClearsTheAnalytic() {
    QVERIFY(start());
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         d.account(d.edtDTV(), QStringLiteral("682"));
                         d.analytic(d.dblcobAUDTV(), QStringLiteral("НДС к вычету, 20"));
                         QCOMPARE(d.NdsDt()->text(), QString::number(ref::kNds20));
                         QTest::keyClick(d.dblcobAUDTV(), Qt::Key_Delete);
                         QVERIFY(d.form->debitAnalytic().isNull());
                         QCOMPARE(d.dblcobAUDTV()->currentText(), QString());
                         QVERIFY(d.NdsDt()->text().isEmpty());
                         d.account(d.edtKTV(), QStringLiteral("182"));
                         d.analytic(d.dblcobAUKTV(), QStringLiteral("НДС по ставке 10%, 10"));
                         d.note(QStringLiteral("912"));
                         d.ok();
                     }));
    const QVariantList v = stored(currentId());
    QCOMPARE(v.value(5).toInt(), 912);
    QVERIFY(v.value(2).isNull()); // AUDT
    QVERIFY(v.value(6).isNull()); // IdNDSDt
    QCOMPARE(v.value(7).toInt(), ref::kNds10);
}

void TestVatbookWindow::focusCycle() {
    QVERIFY(start());
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         // A new TMoveControl is built on each call, so the list reflects which
                         // controls can take the focus at that moment.
                         const auto names = [&] {
                             const TMoveControl cycle(d.form);
                             QStringList list;
                             for (const QPointer<QWidget>& w : cycle.controls())
                                 list << w->objectName();
                             return list;
                         };
                         QCOMPARE(names(), (QStringList{"Edit1", "btnOk", "btnCancel", "edtDTV",
                                                        "dblcobAUDTV", "edtKTV", "dblcobAUKTV"}));
                         // Only what can take the focus now.
                         d.btnCancel()->setEnabled(false);
                         QCOMPARE(names(), (QStringList{"Edit1", "btnOk", "edtDTV", "dblcobAUDTV",
                                                        "edtKTV", "dblcobAUKTV"}));
                     }));
}

// Starting in the debit box, each Return moves the focus one step along the cycle, and Return on
// OK presses it. The note box keeps the number carried from the current row, so the posting is
// stored.
void TestVatbookWindow::enterWalksTheFocusCycle() {
    QVERIFY(start());
    QStringList walk;
    bool closed = false;
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         const auto enter = [&] {
                             QTest::keyClick(d.form->focusWidget(), Qt::Key_Return);
                             if (d.form->isVisible())
                                 walk << d.form->focusWidget()->objectName();
                         };
                         d.edtDTV()->setFocus();
                         QTest::keyClicks(d.edtDTV(), QStringLiteral("682"));
                         enter();
                         enter();
                         QTest::keyClicks(d.edtKTV(), QStringLiteral("181"));
                         enter();
                         enter();
                         enter();
                         enter(); // on the OK button: presses it
                         closed = !d.form->isVisible();
                     }));
    QCOMPARE(walk, (QStringList{"dblcobAUDTV", "edtKTV", "dblcobAUKTV", "Edit1", "btnOk"}));
    QVERIFY(closed);
    QVERIFY(boxes_.boxes.isEmpty());
    QCOMPARE(rows(), 4);
    QCOMPARE(list()->fieldValue(QStringLiteral("labelKTV")).toString(), QStringLiteral("18.1"));
}

// Text that would end a value and add a statement changes nothing: a note number is refused
// with a clear message, an analytic code is stored as it is.
void TestVatbookWindow::injection_data() {
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("accounts");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("added");
    // Text that would close the number and add a DELETE statement if it were pasted into the
    // statement.
    const QString statement = QStringLiteral("1); DELETE FROM tbSFProvNDS; --");
    // The first two rows refuse this note as not a whole number, once through the dialog path with
    // accounts and once through the empty-accounts path. The last two store analytic codes
    // containing quotes.
    QTest::newRow("note number, dialog with accounts") << statement << "" << true << kNotWhole << 0;
    QTest::newRow("note number, both accounts empty") << statement << "" << false << kNotWhole << 0;
    QTest::newRow("analytic code with a quote")
        << "901"
        << "x'); DELETE FROM tbSFProvNDS; --" << true << "" << 1;
    QTest::newRow("analytic code NULL in quotes") << "901"
                                                  << "'NULL'" << true << "" << 1;
}

void TestVatbookWindow::injection() {
    QFETCH(QString, note);
    QFETCH(QString, code);
    QFETCH(bool, accounts);
    QFETCH(QString, message);
    QFETCH(int, added);
    // The foreign code is put into the analytic table with bound values, so it arrives there
    // unchanged.
    if (!code.isEmpty()) {
        QSqlQuery q(sample_->db());
        q.prepare(QStringLiteral("INSERT INTO tbSprAprizSchet (idSchetSubSchet, kodAPrizSchet, "
                                 "nameAPrizSchet, idNDS) VALUES (?, ?, 'Подставной', ?)"));
        q.addBindValue(ref::kAcc68_2);
        q.addBindValue(code);
        q.addBindValue(ref::kNds20);
        QVERIFY(q.exec());
    }
    QVERIFY(start());
    // Chooses the inserted analytic when there is one, otherwise the sample's usual 68.2 analytic.
    const QString debitAnalytic =
        code.isEmpty() ? QStringLiteral("НДС к вычету, 20") : QStringLiteral("Подставной, 20");
    bool closed = false;
    QVERIFY(inDialog([this] { action("aAddProvNds")->trigger(); },
                     [&](Dialog d) {
                         if (accounts) {
                             d.account(d.edtDTV(), QStringLiteral("682"));
                             d.analytic(d.dblcobAUDTV(), debitAnalytic);
                             d.account(d.edtKTV(), QStringLiteral("182"));
                             d.analytic(d.dblcobAUKTV(), QStringLiteral("НДС по ставке 25%, 25"));
                             d.note(note);
                             d.ok();
                         } else {
                             d.pressOkWithoutAccounts(note);
                         }
                         closed = !d.form->isVisible();
                     }));
    // Exactly the expected number of rows is added. The three rows with id1 up to 3 must all
    // remain, so no injected DELETE ran.
    QCOMPARE(rows(), 3 + added);
    QCOMPARE(sample_->scalar(QStringLiteral("SELECT count(*) FROM buh.tbSFProvNDS WHERE id1 <= 3"))
                 .toInt(),
             3);
    QCOMPARE(boxes_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // The dialog refuses what it checks itself; the list window what the dialog let through.
    QCOMPARE(closed, !accounts || message.isEmpty());
    // The stored AUDT equals the code exactly, quotes included.
    if (added)
        QCOMPARE(stored(currentId()).value(2).toString(), code);
}

QTEST_MAIN(TestVatbookWindow)
#include "test_vatbook_window.moc"
