// The shared widgets driven as a user would, and the language the programs set up.
#include "widgets/application.h"
#include "widgets/datepicker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using widgets::DatePicker;

namespace {

// A window with a date box over 01.12.2026 and a second control to leave it for.
struct Form {
    // Shows the window and makes it active so that key clicks reach the focused box; the tests
    // still wait for activation with activate().
    Form() {
        auto* layout = new QVBoxLayout(&window);
        picker = new DatePicker(&window);
        other = new QLineEdit(&window);
        layout->addWidget(picker);
        layout->addWidget(other);
        // Every test starts from 01.12.2026, and the expected dates are steps from it.
        picker->setDate(QDate(2026, 12, 1));
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Returns false when the window was not activated in time; the tests then fail at once.
    bool activate() { return QTest::qWaitForWindowActive(&window); }

    // Puts the cursor where the user's click would: at a character of "ДД.ММ.ГГГГ".
    void clickAt(int position) {
        const QRect r = picker->contentsRect();
        // The click near the left edge gives the box focus as a user's click would; the cursor is
        // then put at the wanted part: 0 for the day, 3 for the month, 6 for the year.
        QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(r.left() + 2, r.center().y()));
        picker->setCursorPosition(position);
    }

    QWidget window;
    DatePicker* picker;
    QLineEdit* other;
};

} // namespace

class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    // setUpApplication sets up the locale and the translations that the next test checks.
    void initTestCase() { widgets::setUpApplication(QStringLiteral("Проверка")); }

    void russianLocaleAndTranslations() {
        QCOMPARE(QLocale().language(), QLocale::Russian);
        QCOMPARE(QLocale().dateFormat(QLocale::ShortFormat), QString("dd.MM.yyyy"));
        bool installed = false;
        // Whether Qt's Russian file exists in any of the folders searched decides what
        // qtTranslationsLoaded must report.
        for (const QString& folder : widgets::translationFolders())
            installed = installed || QFile::exists(QDir(folder).filePath("qtbase_ru.qm"));
        QCOMPARE(widgets::qtTranslationsLoaded(), installed);
        if (!installed)
            QSKIP("Qt's Russian translations are not installed (qt6-translations-l10n)");
        // The standard buttons of Qt's own dialogs.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Отмена"));
    }

    void typing_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("date");
        // An invalid date marks a row whose typing must be refused.
        const QDate refused;
        QTest::newRow("day typed into the day") << "day"
                                                << "15" << QDate(2026, 12, 15);
        QTest::newRow("one digit and a dot") << "day"
                                             << "5." << QDate(2026, 12, 5);
        QTest::newRow("whole date from the start") << "day"
                                                   << "15.10.2026" << QDate(2026, 10, 15);
        QTest::newRow("short parts from the start") << "day"
                                                    << "1.2.2027" << QDate(2027, 2, 1);
        QTest::newRow("whole date over all") << "all"
                                             << "15.10.2026" << QDate(2026, 10, 15);
        QTest::newRow("digits only over all") << "all"
                                              << "15102026" << QDate(2026, 10, 15);
        QTest::newRow("day over all") << "all"
                                      << "15" << QDate(2026, 12, 15);
        // A two-digit year of 25 is expected to give 2025.
        QTest::newRow("two-digit year over all") << "all"
                                                 << "15.10.25" << QDate(2025, 10, 15);
        QTest::newRow("month typed into the month") << "month"
                                                    << "10" << QDate(2026, 10, 1);
        QTest::newRow("year typed into the year") << "year"
                                                  << "2025" << QDate(2025, 12, 1);
        // November has 30 days, so this text is refused although each part is in range.
        QTest::newRow("no such day") << "all"
                                     << "31.11.2026" << refused;
        QTest::newRow("day 51") << "day"
                                << "51" << refused;
        // Three year digits are refused, though two and four are taken.
        QTest::newRow("three-digit year") << "year"
                                          << "202" << refused;
    }
    // Each row puts the cursor by its start column, types its keys and then presses Return.
    void typing() {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QDate, date);
        Form f;
        QVERIFY(f.activate());
        QSignalSpy changed(f.picker, &DatePicker::dateChanged);
        // Ctrl+A selects the whole text first, so the typing replaces every part.
        if (start == "all") {
            f.clickAt(0);
            QTest::keyClick(f.picker, Qt::Key_A, Qt::ControlModifier);
            QCOMPARE(f.picker->selectedText(), QString("01.12.2026"));
        } else {
            f.clickAt(start == "day" ? 0 : start == "month" ? 3 : 6);
        }
        QTest::keyClicks(f.picker, keys);
        QTest::keyClick(f.picker, Qt::Key_Return);
        if (date.isValid()) {
            QCOMPARE(f.picker->date(), date);
            QCOMPARE(f.picker->text(), date.toString("dd.MM.yyyy"));
            QVERIFY(!f.picker->isRefused());
            // Typing the date already held sends no dateChanged; any other accepted date sends
            // exactly one.
            QCOMPARE(changed.count(), date == QDate(2026, 12, 1) ? 0 : 1);
            return;
        }
        // Refused: the date stays, the typed text stays in red and says why.
        QCOMPARE(f.picker->date(), QDate(2026, 12, 1));
        QCOMPARE(changed.count(), 0);
        QVERIFY(f.picker->isRefused());
        QVERIFY(f.picker->text() != QString("01.12.2026"));
        QCOMPARE(f.picker->palette().color(QPalette::Text), QColor(Qt::red));
        QVERIFY2(f.picker->toolTip().startsWith("Неверная дата"), qPrintable(f.picker->toolTip()));
        // A refused text stays refused when it is committed again.
        QVERIFY(!f.picker->commitTyped());
    }

    void leavingTheBoxTakesTheTypedDate() {
        Form f;
        QVERIFY(f.activate());
        f.clickAt(0);
        QTest::keyClicks(f.picker, "20");
        // Not taken yet while the user types.
        QCOMPARE(f.picker->date(), QDate(2026, 12, 1));
        // Moving focus to the other box commits the typed text; QTRY_VERIFY waits until the focus
        // has moved.
        f.other->setFocus();
        QTRY_VERIFY(f.other->hasFocus());
        // 20 typed into the day of 01.12.2026 gives the 20th of December.
        QCOMPARE(f.picker->date(), QDate(2026, 12, 20));
    }

    void correctingARefusedText() {
        Form f;
        QVERIFY(f.activate());
        f.clickAt(0);
        // 45 is no day, so Return refuses it.
        QTest::keyClicks(f.picker, "45");
        QTest::keyClick(f.picker, Qt::Key_Return);
        QVERIFY(f.picker->isRefused());
        f.clickAt(0);
        QTest::keyClicks(f.picker, "25");
        // Typing again lifts the refusal before any commit, and the tool tip is cleared with it.
        QVERIFY(!f.picker->isRefused());
        QVERIFY(f.picker->commitTyped());
        QCOMPARE(f.picker->date(), QDate(2026, 12, 25));
        QCOMPARE(f.picker->toolTip(), QString());
    }

    void keysStepTheDate_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QDate>("date");
        QTest::newRow("Up") << int(Qt::Key_Up) << QDate(2026, 12, 2);
        // Down from 1 December crosses into November's last day; Page Up from December crosses
        // into the next year.
        QTest::newRow("Down") << int(Qt::Key_Down) << QDate(2026, 11, 30);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << QDate(2027, 1, 1);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << QDate(2026, 11, 1);
    }
    void keysStepTheDate() {
        QFETCH(int, key);
        QFETCH(QDate, date);
        Form f;
        QVERIFY(f.activate());
        f.clickAt(0);
        QTest::keyClick(f.picker, Qt::Key(key));
        QCOMPARE(f.picker->date(), date);
    }

    void calendarSpeaksRussian() {
        Form f;
        QVERIFY(f.activate());
        f.clickAt(0);
        // Alt+Down opens the calendar popup on the current date.
        QTest::keyClick(f.picker, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(f.picker->isCalendarShown());
        QCalendarWidget* calendar = f.picker->calendarWidget();
        QCOMPARE(calendar->locale().language(), QLocale::Russian);
        // The week starts on Monday, as the Russian locale has it.
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Monday);
        QCOMPARE(calendar->selectedDate(), QDate(2026, 12, 1));
        // The month is named in Russian on the calendar's title.
        QStringList titles;
        for (const QToolButton* b : calendar->findChildren<QToolButton*>())
            titles << b->text();
        // Case is ignored because the month may be capitalised in the title.
        QVERIFY2(titles.contains("декабрь", Qt::CaseInsensitive), qPrintable(titles.join(", ")));
        // A day chosen in the calendar becomes the date.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // QTRY_VERIFY waits for the popup to close.
        QTRY_VERIFY(!f.picker->isCalendarShown());
        QCOMPARE(f.picker->date(), QDate(2026, 12, 2));
    }
};

QTEST_MAIN(TestWidgets)
#include "test_widgets.moc"
