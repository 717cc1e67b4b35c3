// The window driven as a user drives it (clicks and keys), on a generated sample database.
#include "tests/sampledir.h"
#include "widgets/radiogroup.h"
#include "widgets/recordingmessageboxes.h"
#include "window/tfrmmain.h"

#include "config/configfiles.h"
#include "grid/datagrid.h"
#include "lib/referencedata.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

using namespace pairbook;
namespace ref = sampledb::ref;

namespace {

// The plain messages the window gives when an add or edit lacks a field, and when an add fails in
// the database.
const QString kNotAllFields = QStringLiteral("Заполнены не все поля");
const QString kWrongData = QStringLiteral("Введены неверные данные");

using Kind = widgets::MessageBoxes::Kind;

} // namespace

// QtTest runs every slot on one object, so init rebuilds the sample folder and clears the recorded
// boxes before each test, and each test calls start itself after changing the sample to suit it.
class TestPairbookWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpFillsTheLists();
    void startUpWithoutConnectionFile();
    void startUpWithoutDatabase();

    void addOneDebitWithThreeCredits();
    void addExistingTripleAddsNothing();
    void samePairAsGoodsAndAsVat();
    void addWithoutCreditsOnlyReloads();
    void addRefused_data();
    void addRefused();
    void addFailureStopsTheWalk();

    void editSave_data();
    void editSave();
    void editPairWithRemovedAccount();
    void editSaveFailure();
    void editSavesTheRowOfTheFirstPress();

    void deleteTwoSelectedRows();
    void deleteWithNothingSelected();
    void deleteFailureKeepsEarlierDeletes();

    void emptyList();
    void sortByDtDownward();

private:
    // Opens the window on the sample folder as the program starts it.
    bool start();
    // Finds a child widget by object name and type; a missing one ends the whole run, so a renamed
    // widget cannot turn into a null pointer inside a test.
    template <class W> W* child(const char* name) {
        W* w = window_->findChild<W*>(QLatin1String(name));
        if (!w)
            qFatal("no child %s", name);
        return w;
    }
    grid::DataGrid* grid() { return child<grid::DataGrid>("ProvDBGridEh"); }
    // "DT KT Priznak" of the shown rows, top to bottom.
    QStringList shownRows();
    int currentRowId();
    void click(const char* button) {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    void typeAccount(const char* box, const QString& text);
    void chooseSign(const char* group, int item);
    void clickCredit(const QString& text, Qt::KeyboardModifiers modifiers = {});
    void clickRow(int shownRow, Qt::KeyboardModifiers modifiers = {});
    void clickTitle(const QString& field);
    QList<int> triple(int id);

    std::unique_ptr<SampleDir> sample_;
    std::unique_ptr<TfrmMain> window_;
    widgets::RecordingMessageBoxes boxes_;
};

void TestPairbookWindow::init() {
    sample_ = std::make_unique<SampleDir>();
    // Set before start, so the window reads its configuration, such as BuhConnect.ini, from the
    // sample folder.
    qputenv(config::kConfigDirVariable, sample_->path().toLocal8Bit());
    boxes_ = widgets::RecordingMessageBoxes();
}

void TestPairbookWindow::cleanup() {
    // The window is destroyed before the sample folder it was started on.
    window_.reset();
    sample_.reset();
}

bool TestPairbookWindow::start() {
    // Every message box the window raises is recorded in boxes_ instead of being shown.
    window_ = std::make_unique<TfrmMain>(&boxes_);
    // The result of FormCreate is returned only after the window is shown, so a test can still
    // inspect a window whose start failed.
    const bool ok = window_->FormCreate();
    window_->show();
    // Mouse and key events need an exposed window; without one the run stops.
    if (!QTest::qWaitForWindowExposed(window_.get()))
        qFatal("window not exposed");
    return ok;
}

QStringList TestPairbookWindow::shownRows() {
    const grid::GridModel* model = grid()->model();
    const int dt = model->fieldIndex("DT");
    const int kt = model->fieldIndex("KT");
    const int sign = model->fieldIndex("Priznak");
    QStringList out;
    // Rows go in shown order: sourceRow maps each shown position to its model row, whose values
    // are read.
    for (int r = 0; r < model->shownRowCount(); ++r) {
        const int s = model->sourceRow(r);
        out << QStringLiteral("%1 %2 %3")
                   .arg(model->value(s, dt).toString(), model->value(s, kt).toString(),
                        model->value(s, sign).toString());
    }
    return out;
}

int TestPairbookWindow::currentRowId() {
    // Returns -1 when the grid has no current row.
    const int source = grid()->currentSourceRow();
    if (source < 0)
        return -1;
    return grid()->model()->value(source, grid()->model()->fieldIndex("idSFSverka")).toInt();
}

void TestPairbookWindow::typeAccount(const char* box, const QString& text) {
    QComboBox* combo = child<QComboBox>(box);
    // Selecting all and pressing Backspace clears whatever the box held, then the text is typed
    // key by key as a user would.
    combo->lineEdit()->selectAll();
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(combo->lineEdit(), text);
    // Checks that the box ends with exactly the typed text.
    QCOMPARE(combo->currentText(), text);
}

void TestPairbookWindow::chooseSign(const char* group, int item) {
    // On the round mark: the rest of a stretched button is no target.
    QRadioButton* button = child<RadioGroup>(group)->button(item);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    QVERIFY(button->isChecked());
}

void TestPairbookWindow::clickCredit(const QString& text, Qt::KeyboardModifiers modifiers) {
    QListWidget* list = child<QListWidget>("AddLBKT");
    // The credit must appear exactly once in the list under that full text.
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    // Scrolled into view first, so the centre of its rectangle lies inside the viewport.
    list->scrollToItem(items.first());
    // Without modifiers the click replaces the selection; with Ctrl it adds the item to it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                      list->visualItemRect(items.first()).center());
}

void TestPairbookWindow::clickRow(int shownRow, Qt::KeyboardModifiers modifiers) {
    QTableView* view = grid()->view();
    // The click lands on the KT cell of the row, scrolled into view first.
    const QModelIndex index = view->model()->index(shownRow, grid()->model()->fieldIndex("KT"));
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(index).center());
}

void TestPairbookWindow::clickTitle(const QString& field) {
    QHeaderView* header = grid()->view()->horizontalHeader();
    const int section = grid()->model()->fieldIndex(field);
    // Centre of the section as it sits in the header's viewport, which allows for horizontal
    // scrolling.
    const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

QList<int> TestPairbookWindow::triple(int id) {
    // Reads the three stored columns of one row, each by its own query.
    const QString q = QStringLiteral("SELECT %1 FROM tbSFSverka WHERE idSFSverka=%2");
    return {sample_->scalar(q.arg("idSchetSubSchetDT").arg(id)).toInt(),
            sample_->scalar(q.arg("idSchetSubSchetKT").arg(id)).toInt(),
            sample_->scalar(q.arg("Prizn").arg(id)).toInt()};
}

// --- Start-up -------------------------------------------------------------------------------

void TestPairbookWindow::startUpFillsTheLists() {
    QVERIFY(start());
    QCOMPARE(window_->windowTitle(), QString("Справочник проводок для ЭСЧФ v1.2.2"));
    // The 14 accounts open for postings, as PairStore::accounts gives them; the debit box and both
    // edit boxes offer the same list.
    const QStringList accounts{"18.1", "18.2", "41.1", "41.2", "41.3", "42.1", "44.1",
                               "50.1", "51.1", "60.1", "62.1", "68.2", "90.1", "90.2"};
    for (const char* name : {"AddCBDT", "EditCBDT", "EditCBKT"}) {
        QComboBox* box = child<QComboBox>(name);
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        QCOMPARE(texts, accounts);
        // No account is chosen at start in any box.
        QCOMPARE(box->currentText(), QString());
    }
    QListWidget* credits = child<QListWidget>("AddLBKT");
    // The credit list holds the same accounts; the last, at 13, is 90.2.
    QCOMPARE(credits->count(), accounts.size());
    QCOMPARE(credits->item(13)->text(), QString("90.2"));
    // An index of -1 means no sign is chosen.
    QCOMPARE(child<RadioGroup>("AddPriznRG")->itemIndex(), -1);
    // The edit controls stay disabled until an edit is started.
    QVERIFY(!child<QComboBox>("EditCBDT")->isEnabled());
    QVERIFY(!child<QComboBox>("EditCBKT")->isEnabled());
    QVERIFY(!child<RadioGroup>("EditPriznRG")->isEnabled());
    QVERIFY(grid()->isEnabled());
    QVERIFY(!window_->editMode());
    // The sample's eight pairs in the list's own order, signs shown as НДС and Товар.
    QCOMPARE(shownRows(), QStringList({"18.1 60.1 НДС", "18.2 60.1 НДС", "41.1 60.1 Товар",
                                       "41.3 60.1 Товар", "44.1 60.1 Товар", "60.1 18.1 НДС",
                                       "60.1 41.1 Товар", "60.1 41.3 Товар"}));
    QCOMPARE(grid()->visibleFields(), QStringList({"DT", "KT", "Priznak"}));
    QVERIFY(boxes_.boxes.isEmpty());
}

void TestPairbookWindow::startUpWithoutConnectionFile() {
    // The connection file is removed from the folder the window reads its configuration from.
    QVERIFY(QFile::remove(sample_->path() + "/BuhConnect.ini"));
    // The window still opens, with empty lists, after the failure's own text.
    QVERIFY(start());
    // The application's standard error box: the failure's text under the application's name.
    QCOMPARE(boxes_.boxes.size(), 1);
    QCOMPARE(boxes_.boxes[0].kind, Kind::Error);
    QCOMPARE(boxes_.boxes[0].caption, QCoreApplication::applicationName());
    // The text names the missing file.
    QVERIFY(boxes_.boxes[0].text.contains("BuhConnect.ini"));
    QCOMPARE(child<QComboBox>("AddCBDT")->count(), 0);
    QCOMPARE(child<QListWidget>("AddLBKT")->count(), 0);
    QCOMPARE(grid()->model()->shownRowCount(), 0);
    // Without a connection the buttons write nothing.
    typeAccount("AddCBDT", "41.1");
    chooseSign("AddPriznRG", 0);
    click("AddBtn");
    click("EditBtn");
    click("DeleteBtn");
    QVERIFY(!window_->editMode());
    // The three presses raise one plain box between them, and the table keeps its eight rows.
    QCOMPARE(boxes_.texts(Kind::Plain).size(), 1);
    QCOMPARE(boxes_.boxes.last().caption, QCoreApplication::applicationName());
    QCOMPARE(sample_->pairCount(), 8);
}

void TestPairbookWindow::startUpWithoutDatabase() {
    QVERIFY(QFile::remove(sample_->path() + "/buh.sqlite"));
    // Without the database file start fails, and the only box is the connection error.
    QVERIFY(!start());
    QCOMPARE(boxes_.texts(), QStringList{"Невозможно установить соединение с базой данных BUH"});
    QCOMPARE(boxes_.boxes[0].kind, Kind::Error);
    QCOMPARE(boxes_.boxes[0].caption, QCoreApplication::applicationName());
}

// --- Add ------------------------------------------------------------------------------------

void TestPairbookWindow::addOneDebitWithThreeCredits() {
    QVERIFY(start());
    // Debit 41.2 as VAT with three credits, the second and third added to the selection by
    // Ctrl-click.
    typeAccount("AddCBDT", "41.2");
    chooseSign("AddPriznRG", 1);
    clickCredit("60.1");
    clickCredit("62.1", Qt::ControlModifier);
    clickCredit("68.2", Qt::ControlModifier);
    click("AddBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    // One insert per chosen credit: eight plus three.
    QCOMPARE(sample_->pairCount(), 11);
    for (int credit : {ref::kAcc60_1, ref::kAcc62_1, ref::kAcc68_2})
        QCOMPARE(sample_->tripleCount(ref::kAcc41_2, credit, 1), 1);
    QCOMPARE(grid()->model()->shownRowCount(), 11);
    QVERIFY(shownRows().contains("41.2 62.1 НДС"));
    // The sign is cleared; the debit and the chosen credits stay.
    QCOMPARE(child<RadioGroup>("AddPriznRG")->itemIndex(), -1);
    QCOMPARE(child<QComboBox>("AddCBDT")->currentText(), QString("41.2"));
    QCOMPARE(child<QListWidget>("AddLBKT")->selectedItems().size(), 3);
}

void TestPairbookWindow::addExistingTripleAddsNothing() {
    QVERIFY(start());
    typeAccount("AddCBDT", "41.1");
    chooseSign("AddPriznRG", 0);
    clickCredit("60.1");
    click("AddBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    // The existing triple is skipped silently: no box and no new row.
    QCOMPARE(sample_->pairCount(), 8);
    QCOMPARE(sample_->tripleCount(ref::kAcc41_1, ref::kAcc60_1, 0), 1);
    QCOMPARE(grid()->model()->shownRowCount(), 8);
}

void TestPairbookWindow::samePairAsGoodsAndAsVat() {
    QVERIFY(start());
    // The same debit and credit pressed twice, first as goods, then as VAT; the credit selection
    // stays between the presses.
    typeAccount("AddCBDT", "90.2");
    clickCredit("68.2");
    chooseSign("AddPriznRG", 0);
    click("AddBtn");
    chooseSign("AddPriznRG", 1);
    click("AddBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    QCOMPARE(sample_->tripleCount(ref::kAcc90_2, ref::kAcc68_2, 0), 1);
    QCOMPARE(sample_->tripleCount(ref::kAcc90_2, ref::kAcc68_2, 1), 1);
    const QStringList rows = shownRows();
    QVERIFY(rows.contains("90.2 68.2 Товар"));
    QVERIFY(rows.contains("90.2 68.2 НДС"));
}

void TestPairbookWindow::addWithoutCreditsOnlyReloads() {
    QVERIFY(start());
    // Another editor's row shows up through the reload.
    sample_->exec(QStringLiteral("INSERT INTO tbSFSverka (idSchetSubSchetDT, idSchetSubSchetKT, "
                                 "Prizn) VALUES (%1, %2, 0)")
                      .arg(ref::kAcc62_1)
                      .arg(ref::kAcc90_1));
    // No credit is chosen, so the press writes nothing, yet the list is reloaded and the sign
    // cleared.
    typeAccount("AddCBDT", "41.2");
    chooseSign("AddPriznRG", 0);
    click("AddBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    QCOMPARE(sample_->pairCount(), 9);
    // Nine shown rows prove the reload picked up the direct insert.
    QCOMPARE(grid()->model()->shownRowCount(), 9);
    QCOMPARE(child<RadioGroup>("AddPriznRG")->itemIndex(), -1);
}

void TestPairbookWindow::addRefused_data() {
    QTest::addColumn<QString>("debit");
    QTest::addColumn<int>("sign");
    QTest::addColumn<QString>("message");
    QTest::newRow("no debit") << "" << 0 << kNotAllFields;
    // A sign of -1 leaves the group unchosen.
    QTest::newRow("no sign") << "41.2" << -1 << kNotAllFields;
    // The typed text must equal an account's whole text; the message quotes what was typed.
    QTest::newRow("typed account not in the list")
        << "41.9" << 0 << "Счёт «41.9» не найден в списке счетов. Выберите счёт из списка.";
    QTest::newRow("comma for the point")
        << "41,1" << 1 << "Счёт «41,1» не найден в списке счетов. Выберите счёт из списка.";
}

void TestPairbookWindow::addRefused() {
    QFETCH(QString, debit);
    QFETCH(int, sign);
    QFETCH(QString, message);
    QVERIFY(start());
    typeAccount("AddCBDT", debit);
    if (sign >= 0)
        chooseSign("AddPriznRG", sign);
    // A credit is chosen in every case, so only the debit or the sign can cause the refusal.
    clickCredit("60.1");
    click("AddBtn");
    QCOMPARE(boxes_.texts(Kind::Plain), QStringList{message});
    QCOMPARE(sample_->pairCount(), 8);
    // Refused before anything is written: the sign stays for the next try.
    QCOMPARE(child<RadioGroup>("AddPriznRG")->itemIndex(), sign);
}

void TestPairbookWindow::addFailureStopsTheWalk() {
    // The trigger refuses every insert whose credit is 62.1, the second of the three credits in
    // list order.
    sample_->exec(QStringLiteral("CREATE TRIGGER refuse62 BEFORE INSERT ON tbSFSverka WHEN "
                                 "NEW.idSchetSubSchetKT = %1 BEGIN SELECT RAISE(ABORT, 'refused'); "
                                 "END")
                      .arg(ref::kAcc62_1));
    QVERIFY(start());
    typeAccount("AddCBDT", "41.2");
    chooseSign("AddPriznRG", 0);
    clickCredit("60.1");
    clickCredit("62.1", Qt::ControlModifier);
    clickCredit("68.2", Qt::ControlModifier);
    click("AddBtn");
    // An add failure shows the kWrongData text as a plain box rather than the server's message.
    QCOMPARE(boxes_.texts(Kind::Plain), QStringList{kWrongData});
    // The credit before the failure stays; the one after it is never tried.
    QCOMPARE(sample_->tripleCount(ref::kAcc41_2, ref::kAcc60_1, 0), 1);
    QCOMPARE(sample_->tripleCount(ref::kAcc41_2, ref::kAcc68_2, 0), 0);
    // Eight plus the row for 60.1 written before the failure.
    QCOMPARE(sample_->pairCount(), 9);
    QCOMPARE(grid()->model()->shownRowCount(), 9);
    // The sign is cleared after a failed add as after a successful one.
    QCOMPARE(child<RadioGroup>("AddPriznRG")->itemIndex(), -1);
}

// --- Edit -----------------------------------------------------------------------------------

void TestPairbookWindow::editSave_data() {
    QTest::addColumn<QString>("debit");
    QTest::addColumn<int>("debitId");
    QTest::addColumn<int>("sign");
    QTest::addColumn<bool>("written");
    // The row edited is 41.1 / 60.1 "Товар"; 41.3 / 60.1 "Товар" is another row.
    QTest::newRow("to another row's triple") << "41.3" << ref::kAcc41_3 << 0 << false;
    QTest::newRow("without changes") << "41.1" << ref::kAcc41_1 << 0 << false;
    QTest::newRow("new sign") << "41.1" << ref::kAcc41_1 << 1 << true;
    QTest::newRow("new debit") << "41.2" << ref::kAcc41_2 << 0 << true;
}

void TestPairbookWindow::editSave() {
    QFETCH(QString, debit);
    QFETCH(int, debitId);
    QFETCH(int, sign);
    QFETCH(bool, written);
    QVERIFY(start());
    // The row is found by its shown text, so the test does not depend on its position.
    const int row = shownRows().indexOf("41.1 60.1 Товар");
    clickRow(row);
    QCOMPARE(currentRowId(), ref::kPairGoods);

    click("EditBtn");
    QVERIFY(window_->editMode());
    QCOMPARE(child<QComboBox>("EditCBDT")->currentText(), QString("41.1"));
    QCOMPARE(child<QComboBox>("EditCBKT")->currentText(), QString("60.1"));
    // Index 0 is goods, the row's stored sign.
    QCOMPARE(child<RadioGroup>("EditPriznRG")->itemIndex(), 0);
    QVERIFY(child<QComboBox>("EditCBDT")->isEnabled());
    QVERIFY(child<RadioGroup>("EditPriznRG")->isEnabled());
    // While an edit is open the grid is disabled.
    QVERIFY(!grid()->isEnabled());

    typeAccount("EditCBDT", debit);
    chooseSign("EditPriznRG", sign);
    // The second press of EditBtn saves and closes the edit.
    click("EditBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    QVERIFY(!window_->editMode());
    QCOMPARE(triple(ref::kPairGoods), written ? QList<int>({debitId, ref::kAcc60_1, sign})
                                              : QList<int>({ref::kAcc41_1, ref::kAcc60_1, 0}));
    // The other 60.1 goods row is never touched, whichever case runs.
    QCOMPARE(triple(ref::kPairTare), QList<int>({ref::kAcc41_3, ref::kAcc60_1, 0}));
    QCOMPARE(sample_->pairCount(), 8);
    // After saving the boxes are emptied, while the sign group keeps the chosen sign.
    QCOMPARE(child<QComboBox>("EditCBDT")->currentText(), QString());
    QCOMPARE(child<QComboBox>("EditCBKT")->currentText(), QString());
    QCOMPARE(child<RadioGroup>("EditPriznRG")->itemIndex(), sign);
    QVERIFY(!child<QComboBox>("EditCBDT")->isEnabled());
    QVERIFY(!child<RadioGroup>("EditPriznRG")->isEnabled());
    QVERIFY(grid()->isEnabled());
}

void TestPairbookWindow::editPairWithRemovedAccount() {
    // Account 41.3 leaves the chart, so the tare row has no debit text and the return-tare row no
    // credit text.
    sample_->exec(QStringLiteral("DELETE FROM MainDataBase.tbSprSchet WHERE idSchetSubSchet=%1")
                      .arg(ref::kAcc41_3));
    QVERIFY(start());
    const QStringList rows = shownRows();
    // The empty debit gives a leading space, the empty credit a double space in the middle.
    QCOMPARE(rows.first(), QString(" 60.1 Товар"));
    QVERIFY(rows.contains("60.1  Товар"));
    clickRow(0);
    QCOMPARE(currentRowId(), ref::kPairTare);
    click("EditBtn");
    QVERIFY(window_->editMode());
    // The stored debit id matches no entry of the list, so no entry is current.
    QCOMPARE(child<QComboBox>("EditCBDT")->currentIndex(), -1);
    QCOMPARE(child<QComboBox>("EditCBDT")->currentText(), QString());
    QCOMPARE(child<QComboBox>("EditCBKT")->currentText(), QString("60.1"));

    // Saving with the empty box is refused and the edit stays open.
    click("EditBtn");
    QCOMPARE(boxes_.texts(Kind::Plain), QStringList{kNotAllFields});
    QVERIFY(window_->editMode());
    QVERIFY(!grid()->isEnabled());
    // The refused save leaves the stored triple unchanged.
    QCOMPARE(triple(ref::kPairTare), QList<int>({ref::kAcc41_3, ref::kAcc60_1, 0}));

    typeAccount("EditCBDT", "41.2");
    click("EditBtn");
    QVERIFY(!window_->editMode());
    // The new debit is written over the removed one; credit and sign stay.
    QCOMPARE(triple(ref::kPairTare), QList<int>({ref::kAcc41_2, ref::kAcc60_1, 0}));
    QVERIFY(shownRows().contains("41.2 60.1 Товар"));
}

void TestPairbookWindow::editSaveFailure() {
    // The trigger refuses every update with its own text, which must reach the user in an error
    // box.
    sample_->exec(QStringLiteral("CREATE TRIGGER noupdate BEFORE UPDATE ON tbSFSverka BEGIN "
                                 "SELECT RAISE(ABORT, 'запрет изменения'); END"));
    QVERIFY(start());
    // Row 0 is 18.1/60.1 VAT; the save chooses goods for it.
    clickRow(0);
    click("EditBtn");
    chooseSign("EditPriznRG", 0);
    click("EditBtn");
    QCOMPARE(boxes_.texts(Kind::Error).size(), 1);
    QVERIFY(boxes_.texts(Kind::Error).first().contains("запрет изменения"));
    // The grid stays disabled until an edit is saved; the next press starts afresh.
    QVERIFY(!window_->editMode());
    QVERIFY(!grid()->isEnabled());
    QVERIFY(!child<QComboBox>("EditCBDT")->isEnabled());
    click("EditBtn");
    QVERIFY(window_->editMode());
    // A new edit loads the current row afresh, here 18.1.
    QCOMPARE(child<QComboBox>("EditCBDT")->currentText(), QString("18.1"));
}

// An add between the two presses reloads the list and moves the current row; the second
// press still writes the row that the first press loaded.
void TestPairbookWindow::editSavesTheRowOfTheFirstPress() {
    QVERIFY(start());
    clickRow(shownRows().indexOf("44.1 60.1 Товар"));
    click("EditBtn");
    // An add while the edit is open; the add controls remain usable.
    typeAccount("AddCBDT", "90.2");
    chooseSign("AddPriznRG", 1);
    clickCredit("68.2");
    click("AddBtn");
    QCOMPARE(sample_->pairCount(), 9);
    // The reload has moved the current row away from the services row.
    QVERIFY(currentRowId() != ref::kPairServices);
    chooseSign("EditPriznRG", 1);
    click("EditBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    // The services row, loaded by the first press, takes the VAT sign.
    QCOMPARE(triple(ref::kPairServices), QList<int>({ref::kAcc44_1, ref::kAcc60_1, 1}));
    // 18.1/60.1 VAT keeps its triple, so the save did not fall on another row.
    QCOMPARE(triple(ref::kPairGoodsVat), QList<int>({ref::kAcc18_1, ref::kAcc60_1, 1}));
}

// --- Delete ---------------------------------------------------------------------------------

void TestPairbookWindow::deleteTwoSelectedRows() {
    QVERIFY(start());
    // Rows 2 and 4 of the start-up order are 41.1/60.1 goods and 44.1/60.1 goods.
    clickRow(2);
    clickRow(4, Qt::ControlModifier);
    QCOMPARE(grid()->selectedSourceRows().size(), 2);
    click("DeleteBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    // Both selected rows are deleted: eight less two.
    QCOMPARE(sample_->pairCount(), 6);
    QCOMPARE(sample_
                 ->scalar(QStringLiteral("SELECT count(*) FROM tbSFSverka WHERE idSFSverka "
                                         "IN (%1, %2)")
                              .arg(ref::kPairGoods)
                              .arg(ref::kPairServices))
                 .toInt(),
             0);
    QCOMPARE(shownRows(), QStringList({"18.1 60.1 НДС", "18.2 60.1 НДС", "41.3 60.1 Товар",
                                       "60.1 18.1 НДС", "60.1 41.1 Товар", "60.1 41.3 Товар"}));
}

void TestPairbookWindow::deleteWithNothingSelected() {
    QVERIFY(start());
    clickRow(3);
    // Ctrl-clicking the current row deselects it, leaving a current row but no selection.
    QTest::mouseClick(grid()->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      grid()->view()->visualRect(grid()->view()->currentIndex()).center());
    QVERIFY(grid()->selectedSourceRows().isEmpty());
    QVERIFY(currentRowId() > 0);
    click("DeleteBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    // Delete works on the selection alone: with none, nothing is deleted and no box appears.
    QCOMPARE(sample_->pairCount(), 8);
    QCOMPARE(grid()->model()->shownRowCount(), 8);
}

void TestPairbookWindow::deleteFailureKeepsEarlierDeletes() {
    // The trigger refuses to delete the kPairServicesVat row, with its own text.
    sample_->exec(QStringLiteral("CREATE TRIGGER keepvat BEFORE DELETE ON tbSFSverka WHEN "
                                 "OLD.idSFSverka = %1 BEGIN SELECT RAISE(ABORT, 'строка занята'); "
                                 "END")
                      .arg(ref::kPairServicesVat));
    QVERIFY(start());
    // 18.1/60.1, then 18.2/60.1 (refused), then 41.1/60.1.
    clickRow(0);
    clickRow(1, Qt::ControlModifier);
    clickRow(2, Qt::ControlModifier);
    click("DeleteBtn");
    QCOMPARE(boxes_.texts(Kind::Error).size(), 1);
    QVERIFY(boxes_.texts(Kind::Error).first().contains("строка занята"));
    // The first row is deleted, the second refused, and the third never tried, so seven remain.
    QCOMPARE(sample_->pairCount(), 7);
    QCOMPARE(sample_->tripleCount(ref::kAcc18_1, ref::kAcc60_1, 1), 0);
    QCOMPARE(sample_->tripleCount(ref::kAcc41_1, ref::kAcc60_1, 0), 1);
    // The list shows what is stored.
    QCOMPARE(grid()->model()->shownRowCount(), 7);
}

// --- Empty list and sorting -----------------------------------------------------------------

void TestPairbookWindow::emptyList() {
    sample_->exec(QStringLiteral("DELETE FROM tbSFSverka"));
    QVERIFY(start());
    QCOMPARE(grid()->model()->shownRowCount(), 0);
    // With no rows an edit press does not open the edit.
    click("EditBtn");
    QVERIFY(!window_->editMode());
    QVERIFY(!child<QComboBox>("EditCBDT")->isEnabled());
    QVERIFY(grid()->isEnabled());
    clickTitle("DT");
    // Clicking a title of the empty list marks no sort key.
    QCOMPARE(grid()->model()->sortKeys().size(), 0);
    click("DeleteBtn");
    QVERIFY(boxes_.boxes.isEmpty());
    QCOMPARE(sample_->pairCount(), 0);
}

void TestPairbookWindow::sortByDtDownward() {
    QVERIFY(start());
    clickRow(shownRows().indexOf("44.1 60.1 Товар"));
    clickTitle("DT"); // up
    clickTitle("DT"); // down
    QCOMPARE(grid()->sortMarkers().size(), 1);
    QCOMPARE(grid()->sortMarkers().first().order, Qt::DescendingOrder);
    QStringList debits;
    for (const QString& row : shownRows())
        debits << row.section(' ', 0, 0);
    // Accounts ascending, sub-accounts within an account descending.
    QCOMPARE(debits, QStringList({"18.2", "18.1", "41.3", "41.1", "44.1", "60.1", "60.1", "60.1"}));
    // The current row follows its record through the new order.
    QCOMPARE(currentRowId(), ref::kPairServices);

    // A reload gives the list's own order again; the marker stays.
    typeAccount("AddCBDT", "18.2");
    chooseSign("AddPriznRG", 1);
    clickCredit("68.2");
    click("AddBtn");
    // 18.1 is first again, though the marker still says descending.
    QCOMPARE(shownRows().first(), QString("18.1 60.1 НДС"));
    QCOMPARE(grid()->sortMarkers().first().order, Qt::DescendingOrder);
}

// Widget tests need a full application object.
QTEST_MAIN(TestPairbookWindow)
#include "test_pairbook_window.moc"
