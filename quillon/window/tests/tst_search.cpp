// The partner search of the reconciliation window, opened by its button and driven as a user
// would, over the reference partners and one whose name holds a quote.
#include "window/tests/windowcase.h"

#include "widgets/application.h"
#include "widgets/radiogroup.h"
#include "window/ui/tfrmsearch.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

using namespace quillon;

namespace {

// The name holds both a double quote and an apostrophe, so the search must take quotes in the
// typed text literally. It belongs to the partner that SearchCase adds under key 120.
const QString kQuoted = "ООО \"Д'Артаньян\"";
// This partner is not among the combo box's items (key 3 is missing there), yet the search still
// finds it.
const QString kBank = "ОАО \"Речной банк\"";

// The partners the search can find, by name: every organisation that pays for itself other
// than the own company, banks included.
const QStringList kAll = {"ЗАО \"Беркут\"",
                          "ИП Сидоренко Олег Викторович",
                          "ОАО \"Гродненский молочный двор\"",
                          kBank,
                          "ОДО \"Зарница\"",
                          "ООО \"Альфа-Трейд\"",
                          kQuoted,
                          "ООО \"Ладога Плюс\"",
                          "ООО \"Полесье-Снаб\"",
                          "ООО \"Соседний двор\"",
                          "ООО \"Янтарный берег\"",
                          "УП \"Минская бумажная компания\"",
                          "ЧУП \"Витязь-Опт\""};

// Adds one partner to the reference rows of a fresh case folder. IdPlat equals IdPredpr, the rule
// that search() relies on when it looks up a hit's key. By name the partner sorts between
// "Альфа-Трейд" and "Ладога Плюс", so previousAndNext expects it as the second "ооо" hit.
struct SearchCase {
    SearchCase() {
        // The name is bound as a parameter, so its quotes need no escaping in the statement text.
        folder.rows().exec("INSERT INTO MainDataBase..tbPredpr (IdPredpr, NamePredpr, UNN, IdPlat) "
                           "VALUES (120, :n, '291234567', 120)",
                           {{"n", kQuoted}});
    }
    CaseFolder folder;
};

// Types text key by key, as the user's keyboard would (Cyrillic included).
void typeText(QWidget* control, const QString& text) {
    // Each character is sent as a press and a release that carry the character as their text, so
    // it reaches the control as keyboard input rather than through setText.
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, control, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Presses the window's search button and runs `script` on the modal dialog it opens, which is
// closed afterwards. False when no dialog opened.
bool inSearchDialog(WindowCase& w, const std::function<void(TfrmSearch&)>& script) {
    bool ran = false;
    // The zero-delay timer is queued before the click. The click opens the modal dialog, whose own
    // event loop then runs the timer, so the script runs while the dialog is open.
    QTimer::singleShot(0, w.window.get(), [&] {
        auto* d = w.window->findChild<TfrmSearch*>();
        // With no visible modal dialog the script does not run and `ran` stays false, so the
        // caller's QVERIFY fails.
        if (!d || !d->isVisible() || !d->isModal())
            return;
        ran = true;
        script(*d);
        // Closing the dialog ends its event loop, which lets the mouse click return.
        d->reject();
    });
    QTest::mouseClick(w.window->FindBtn, Qt::LeftButton);
    // True only if the script ran and no TfrmSearch is left under the window after closing. A
    // dialog that was only hidden gives false, so each opening starts from a new dialog.
    return ran && !w.window->findChild<TfrmSearch*>();
}

// Clicks a mode on its round mark (a click beside a short caption misses the button).
void chooseMode(TfrmSearch& d, int mode) {
    // The mark sits at the button's left edge. Clicking 6 pixels in, at mid-height, hits it
    // whatever the caption's width.
    QRadioButton* b = d.SearchRG->button(mode);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}

// The typed text is added to what the edit already holds, so callers clear the edit before a
// second search.
void searchFor(TfrmSearch& d, int mode, const QString& text) {
    chooseMode(d, mode);
    typeText(d.SearchEdit, text);
    QTest::mouseClick(d.SearchBtn, Qt::LeftButton);
}

// The names the dialog shows, from the hit shown on through the navigator's "next".
QStringList walk(TfrmSearch& d) {
    // Starts with the hit already shown and clicks "next" until it is disabled. With no hits the
    // result is one empty string.
    QStringList names{d.SearchStatusBar->currentMessage()};
    while (d.NextBtn->isEnabled()) {
        QTest::mouseClick(d.NextBtn, Qt::LeftButton);
        names << d.SearchStatusBar->currentMessage();
    }
    return names;
}

} // namespace

// Each test builds its own SearchCase and WindowCase, so rows, window and dialog start fresh every
// time.
class TestSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogAsOpened();
    void search_data();
    void search();
    void previousAndNext();
    void enterStartsNothing();
    void modeSwitchOnlyMovesFocus();
    void partnerOutsideTheListReachesTheFormation();
};

// Runs once, before any test.
void TestSearch::initTestCase() {
    widgets::setUpApplication(QStringLiteral("Сверка ЭСЧФ"));
}

void TestSearch::dialogAsOpened() {
    SearchCase c;
    QVERIFY2(c.folder.isValid(), qPrintable(c.folder.error()));
    WindowCase w(c.folder.path());
    QCOMPARE(w.window->FindBtn->toolTip(), QString("Поиск предприятия"));
    // A failing check inside the script only returns from the lambda, not from the test. Hence the
    // currentTestFailed check after this opening.
    QVERIFY(inSearchDialog(w, [](TfrmSearch& d) {
        QCOMPARE(d.windowTitle(), QString("Поиск предприятия"));
        // A fixed border about 265 by 107.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        // The ranges allow for how the platform's style adds frame and font sizes to the fixed
        // border.
        QVERIFY(d.width() >= 265 && d.width() < 400);
        QVERIFY(d.height() >= 107 && d.height() < 200);
        QCOMPARE(d.SearchRG->title(), QString("Режим поиска"));
        QCOMPARE(d.SearchRG->button(0)->text(), QString("Наименование"));
        QCOMPARE(d.SearchRG->button(1)->text(), QString("УНП"));
        // Two columns: the items side by side.
        QCOMPARE(d.SearchRG->button(0)->y(), d.SearchRG->button(1)->y());
        // Mode 0, by name, is chosen when the dialog opens.
        QCOMPARE(d.SearchRG->itemIndex(), 0);
        QCOMPARE(d.SearchBtn->text(), QString("Поиск"));
        // The button is neither default nor auto-default, so Enter in the edit cannot press it
        // (see enterStartsNothing).
        QVERIFY(!d.SearchBtn->isDefault());
        QVERIFY(!d.SearchBtn->autoDefault());
        QVERIFY(d.SearchEdit->text().isEmpty());
        QVERIFY(d.SearchStatusBar->currentMessage().isEmpty());
        QVERIFY(!d.PriorBtn->isEnabled());
        QVERIFY(!d.NextBtn->isEnabled());
        // What is typed here is not remembered.
        searchFor(d, 1, "0000103");
        QCOMPARE(d.SearchStatusBar->currentMessage(), QString("ЗАО \"Беркут\""));
    }));
    QVERIFY(!QTest::currentTestFailed());
    // The second opening shows an empty edit, the name mode and no status, although the first left
    // text, mode 1 and a hit.
    QVERIFY(inSearchDialog(w, [](TfrmSearch& d) {
        QVERIFY(d.SearchEdit->text().isEmpty());
        QCOMPARE(d.SearchRG->itemIndex(), 0);
        QVERIFY(d.SearchStatusBar->currentMessage().isEmpty());
    }));
}

void TestSearch::search_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("text");
    // The names in the order the navigator's "next" walks them. An empty list means no hit.
    QTest::addColumn<QStringList>("hits");
    QTest::newRow("by name") << 0 << "Беркут" << QStringList{"ЗАО \"Беркут\""};
    // Names match regardless of letter case.
    QTest::newRow("by name in another case") << 0 << "бЕРКУТ" << QStringList{"ЗАО \"Беркут\""};
    QTest::newRow("by taxpayer number") << 1 << "0000103" << QStringList{"ЗАО \"Беркут\""};
    QTest::newRow("by taxpayer number, several")
        << 1 << "90000110" << QStringList{"ООО \"Янтарный берег\""};
    QTest::newRow("name is no taxpayer number") << 1 << "Беркут" << QStringList{};
    QTest::newRow("no hits") << 0 << "нет такого" << QStringList{};
    QTest::newRow("empty text: all, the first by name") << 0 << "" << kAll;
    // The rows up to "[] range" show that %, _ and [] in the text work as LIKE patterns.
    QTest::newRow("% as wildcard") << 0 << "Аль%Трейд" << QStringList{"ООО \"Альфа-Трейд\""};
    QTest::newRow("_ as wildcard") << 0 << "Бер_ут" << QStringList{"ЗАО \"Беркут\""};
    QTest::newRow("[] as wildcard") << 0 << "Альф[аы]-" << QStringList{"ООО \"Альфа-Трейд\""};
    QTest::newRow("[] range") << 0 << "[а-в]ерег" << QStringList{"ООО \"Янтарный берег\""};
    QTest::newRow("quote") << 0 << "Д'Арт" << QStringList{kQuoted};
    // An apostrophe alone matches only the quoted name. Text shaped like a statement is searched
    // for as a name and finds nothing.
    QTest::newRow("quote alone") << 0 << "'" << QStringList{kQuoted};
    QTest::newRow("statement text is searched for") << 0 << "' OR 1=1 --" << QStringList{};
    // Banks are found although the window's partner list does not hold them.
    QTest::newRow("bank outside the partner list") << 0 << "банк" << QStringList{kBank};
}

void TestSearch::search() {
    QFETCH(int, mode);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    SearchCase c;
    WindowCase w(c.folder.path());
    TfrmAct1N& win = *w.window;
    // A partner chosen before, which no hit leaves in place.
    win.PredprComBox->setCurrentIndex(win.PredprComBox->findData(106));
    QVERIFY(win.PredprComBox->currentIndex() >= 0);
    QStringList shown;
    QVariant keyOfFirst;
    QString boxOfFirst;
    QVERIFY(inSearchDialog(w, [&](TfrmSearch& d) {
        searchFor(d, mode, text);
        // Read right after the search, before walk moves the choice on to later hits.
        keyOfFirst = win.partnerKey();
        boxOfFirst = win.PredprComBox->currentText();
        shown = walk(d);
        // No message box appears during a search, even without hits.
        QVERIFY(w.boxes.boxes.isEmpty());
    }));
    if (hits.isEmpty()) {
        // Status empty, the partner cleared: the next formation covers all partners.
        QCOMPARE(shown, QStringList{QString()});
        // No hits leave the partner key null and the box empty.
        QVERIFY(keyOfFirst.isNull());
        QVERIFY(boxOfFirst.isEmpty());
        QCOMPARE(win.partnerChoice().match, PartnerMatch::AllPartners);
        return;
    }
    QCOMPARE(shown, hits);
    QCOMPARE(boxOfFirst, hits.first());
    // The first hit's key is the IdPredpr of the row that has that name and pays for itself.
    QCOMPARE(keyOfFirst, w.scalar("SELECT IdPredpr FROM MainDataBase..tbPredpr "
                                  "WHERE NamePredpr = :n AND IdPlat = IdPredpr",
                                  {{"n", hits.first()}}));
    // Closing keeps the last hit shown.
    QCOMPARE(win.PredprComBox->currentText(), hits.last());
}

void TestSearch::previousAndNext() {
    SearchCase c;
    WindowCase w(c.folder.path());
    TfrmAct1N& win = *w.window;
    QVERIFY(inSearchDialog(w, [&](TfrmSearch& d) {
        searchFor(d, 0, "ооо");
        const QStringList ooo = {"ООО \"Альфа-Трейд\"",   kQuoted,
                                 "ООО \"Ладога Плюс\"",   "ООО \"Полесье-Снаб\"",
                                 "ООО \"Соседний двор\"", "ООО \"Янтарный берег\""};
        // Six names start with "ООО", sorted by name, the quoted one second.
        QCOMPARE(d.hits().count(), ooo.size());
        auto at = [&](int i) {
            QCOMPARE(d.SearchStatusBar->currentMessage(), ooo[i]);
            QCOMPARE(win.PredprComBox->currentText(), ooo[i]);
            // "previous" is enabled everywhere except on the first hit, "next" everywhere except
            // on the last.
            QCOMPARE(d.PriorBtn->isEnabled(), i > 0);
            QCOMPARE(d.NextBtn->isEnabled(), i + 1 < ooo.size());
        };
        at(0);
        QTest::mouseClick(d.NextBtn, Qt::LeftButton);
        at(1);
        // Each move also sets the window's partner. Here that is the added partner, key 120.
        QCOMPARE(win.partnerKey(), QVariant(120));
        QTest::mouseClick(d.NextBtn, Qt::LeftButton);
        QTest::mouseClick(d.NextBtn, Qt::LeftButton);
        at(3);
        QTest::mouseClick(d.PriorBtn, Qt::LeftButton);
        at(2);
        QCOMPARE(win.partnerKey(), QVariant(105));
        // A new search starts again at its first hit.
        d.SearchEdit->clear();
        searchFor(d, 0, "двор");
        QCOMPARE(d.SearchStatusBar->currentMessage(), QString("ОАО \"Гродненский молочный двор\""));
        QVERIFY(!d.PriorBtn->isEnabled());
        QTest::mouseClick(d.NextBtn, Qt::LeftButton);
        QCOMPARE(d.SearchStatusBar->currentMessage(), QString("ООО \"Соседний двор\""));
        QVERIFY(!d.NextBtn->isEnabled());
    }));
    // After the dialog closes, the window keeps the last hit shown.
    QCOMPARE(win.PredprComBox->currentText(), QString("ООО \"Соседний двор\""));
    QCOMPARE(win.partnerKey(), QVariant(113));
}

void TestSearch::enterStartsNothing() {
    SearchCase c;
    WindowCase w(c.folder.path());
    TfrmAct1N& win = *w.window;
    // A partner chosen beforehand (key 106), so an unchanged box proves Enter did nothing.
    win.PredprComBox->setCurrentIndex(win.PredprComBox->findData(106));
    const QString before = win.PredprComBox->currentText();
    QVERIFY(inSearchDialog(w, [&](TfrmSearch& d) {
        // The dialog must be the active window so that key events go to its focused widget, here
        // the edit.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QCOMPARE(QApplication::focusWidget(), d.SearchEdit);
        typeText(d.SearchEdit, "Беркут");
        // Both Return and Enter are tried. The dialog stays open, no search runs and the partner
        // stays as it was.
        QTest::keyClick(d.SearchEdit, Qt::Key_Return);
        QTest::keyClick(d.SearchEdit, Qt::Key_Enter);
        QVERIFY(d.isVisible());
        QCOMPARE(d.hits().count(), 0);
        QVERIFY(d.SearchStatusBar->currentMessage().isEmpty());
        QCOMPARE(win.PredprComBox->currentText(), before);
    }));
    QCOMPARE(win.partnerKey(), QVariant(106));
}

void TestSearch::modeSwitchOnlyMovesFocus() {
    SearchCase c;
    WindowCase w(c.folder.path());
    TfrmAct1N& win = *w.window;
    QVERIFY(inSearchDialog(w, [&](TfrmSearch& d) {
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        searchFor(d, 0, "ооо");
        QTest::mouseClick(d.NextBtn, Qt::LeftButton);
        // Focus is put on the button first, so that the next check shows the mode click moved it
        // to the edit.
        d.SearchBtn->setFocus();
        chooseMode(d, 1);
        QCOMPARE(d.SearchRG->itemIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), d.SearchEdit);
        // Switching the mode keeps the hit shown, the six hits and the partner. Only the next
        // search is affected.
        QCOMPARE(d.SearchStatusBar->currentMessage(), kQuoted);
        QCOMPARE(d.hits().count(), 6);
        QCOMPARE(win.partnerKey(), QVariant(120));
        // The next press searches by the new mode.
        QTest::mouseClick(d.SearchBtn, Qt::LeftButton);
        // "ооо" as a taxpayer number finds nothing, which clears the window's partner.
        QCOMPARE(d.hits().count(), 0);
    }));
    QVERIFY(win.partnerKey().isNull());
}

void TestSearch::partnerOutsideTheListReachesTheFormation() {
    SearchCase c;
    WindowCase w(c.folder.path());
    TfrmAct1N& win = *w.window;
    // Key 3, the bank, is not among the combo box's items.
    QCOMPARE(win.PredprComBox->findData(3), -1);
    QVERIFY(inSearchDialog(w, [&](TfrmSearch& d) { searchFor(d, 0, "Речной"); }));
    QCOMPARE(win.PredprComBox->currentText(), kBank);
    QCOMPARE(win.partnerKey(), QVariant(3));
    // The partner found still becomes the selection's IdPlat.
    QCOMPARE(win.selectionParameters().idPlat, QVariant(3));
    QVERIFY(w.form());
    // The formation for the bank finds no rows, so its only message is "Нет информации". The box
    // keeps showing the bank.
    QVERIFY(w.boxes.texts() == QStringList{"Нет информации"});
    QCOMPARE(win.PredprComBox->currentText(), kBank);
}

QTEST_MAIN(TestSearch)
#include "tst_search.moc"
