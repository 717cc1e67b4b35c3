// The message boxes as the user sees them, answered by key presses, and their recorder.
#include "widgets/messageboxes.h"
#include "widgets/recordingmessageboxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using widgets::MessageBoxes;
using Kind = MessageBoxes::Kind;
using Answer = MessageBoxes::Answer;

// Lets QFETCH and the data columns carry QMessageBox::Icon values.
Q_DECLARE_METATYPE(QMessageBox::Icon)

namespace {

// What the open box showed, read just before a key closes it.
struct Seen {
    // Stays false unless the timer found a modal QMessageBox.
    bool opened = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption, text;
    // Button texts are sorted, so comparisons do not depend on the order in which the style lays
    // the buttons out.
    QStringList buttons;
    QString defaultButton;
};

// Presses `key` on the modal box once it is open, after noting what it shows.
void pressOnBox(int key, Seen& seen) {
    // A zero-delay timer runs only once the event loop turns, which is inside the box's exec(), so
    // the box is open by then; `seen` is captured by reference and must outlive that moment.
    QTimer::singleShot(0, [key, &seen] {
        // The modal widget is the box exec() opened; any other widget leaves the lambda without
        // noting anything or pressing a key.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.opened = true;
        seen.icon = box->icon();
        seen.caption = box->windowTitle();
        seen.text = box->text();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
        seen.buttons.sort();
        if (box->defaultButton())
            seen.defaultButton = box->defaultButton()->text();
        // The key goes to the box itself, which turns Enter into its default button and Escape
        // into its escape button, ending exec().
        QTest::keyClick(box, Qt::Key(key));
    });
}

// Reads the text a standard button carries on this platform and in this language from a throwaway
// box, so the expected buttons are not spelled out in one language.
QString buttonText(QMessageBox::StandardButton button) {
    QMessageBox box;
    return box.addButton(button)->text();
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    // The name and the display name differ so that standardCaptions can tell which one the
    // captions use.
    void initTestCase() {
        QApplication::setApplicationName(QStringLiteral("Справочник проводок"));
        QApplication::setApplicationDisplayName(QStringLiteral("Показываемое имя"));
    }

    // Kinds travel as int; each row pairs a kind with the Qt icon that iconOf must give it.
    void showsEachKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QMessageBox::Icon>("icon");
        QTest::newRow("plain") << int(Kind::Plain) << QMessageBox::NoIcon;
        QTest::newRow("information") << int(Kind::Information) << QMessageBox::Information;
        QTest::newRow("warning") << int(Kind::Warning) << QMessageBox::Warning;
        QTest::newRow("error") << int(Kind::Error) << QMessageBox::Critical;
    }
    void showsEachKind() {
        QFETCH(int, kind);
        QFETCH(QMessageBox::Icon, icon);
        widgets::DialogMessageBoxes boxes;
        Seen seen;
        // The key press is queued before show() blocks; Return presses OK.
        pressOnBox(Qt::Key_Return, seen);
        boxes.show(nullptr, Kind(kind), QStringLiteral("Предупреждение"),
                   QStringLiteral("Неверно заданы даты !"));
        QVERIFY(seen.opened);
        QCOMPARE(seen.icon, icon);
        QCOMPARE(seen.caption, QStringLiteral("Предупреждение"));
        QCOMPARE(seen.text, QStringLiteral("Неверно заданы даты !"));
        QCOMPARE(seen.buttons, QStringList{buttonText(QMessageBox::Ok)});
    }

    // The standard boxes: the application's own name (not the display name), or their own.
    void standardCaptions() {
        // The recorder is enough here, because the captions come from the shared helpers before
        // any real box would be shown.
        widgets::RecordingMessageBoxes boxes;
        boxes.applicationError(nullptr, QStringLiteral("сбой"));
        boxes.applicationMessage(nullptr, Kind::Plain, QStringLiteral("просто"));
        boxes.errorDialog(nullptr, QStringLiteral("ошибка"));
        boxes.informationDialog(nullptr, QStringLiteral("сведения"));
        boxes.warningDialog(nullptr, QStringLiteral("внимание"));
        QCOMPARE(boxes.boxes.size(), 5);
        const QString name = QStringLiteral("Справочник проводок");
        QCOMPARE(boxes.boxes[0].kind, Kind::Error);
        QCOMPARE(boxes.boxes[0].caption, name);
        QCOMPARE(boxes.boxes[1].kind, Kind::Plain);
        QCOMPARE(boxes.boxes[1].caption, name);
        QCOMPARE(boxes.boxes[2].kind, Kind::Error);
        QCOMPARE(boxes.boxes[2].caption, QStringLiteral("Ошибка"));
        QCOMPARE(boxes.boxes[3].kind, Kind::Information);
        QCOMPARE(boxes.boxes[3].caption, QStringLiteral("Информация"));
        QCOMPARE(boxes.boxes[4].kind, Kind::Warning);
        QCOMPARE(boxes.boxes[4].caption, QStringLiteral("Предупреждение"));
        // Only the boxes of the error kind, in order: applicationError's and errorDialog's.
        QCOMPARE(boxes.texts(Kind::Error), (QStringList{"сбой", "ошибка"}));
    }

    void asksYesOrNo_data() {
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("answer");
        QTest::newRow("Enter on the default No")
            << int(Answer::No) << int(Qt::Key_Return) << int(Answer::No);
        QTest::newRow("Enter on the default Yes")
            << int(Answer::Yes) << int(Qt::Key_Return) << int(Answer::Yes);
        // With Yes as the default, Escape still answers No, because the escape button is set apart
        // from the default.
        QTest::newRow("Escape answers No")
            << int(Answer::Yes) << int(Qt::Key_Escape) << int(Answer::No);
    }
    void asksYesOrNo() {
        QFETCH(int, defaultAnswer);
        QFETCH(int, key);
        QFETCH(int, answer);
        widgets::DialogMessageBoxes boxes;
        Seen seen;
        pressOnBox(key, seen);
        const Answer given = boxes.ask(nullptr, QStringLiteral("Подтверждение"),
                                       QStringLiteral("Вы действительно хоите удалить проводку?"),
                                       Answer(defaultAnswer));
        QVERIFY(seen.opened);
        QCOMPARE(int(given), answer);
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(seen.caption, QStringLiteral("Подтверждение"));
        // Sorted like seen.buttons, so the two lists compare equal whatever order the buttons are
        // in.
        QStringList both{buttonText(QMessageBox::Yes), buttonText(QMessageBox::No)};
        both.sort();
        QCOMPARE(seen.buttons, both);
        // Enter pressed the default button, which must be the button of defaultAnswer.
        QCOMPARE(
            seen.defaultButton,
            buttonText(Answer(defaultAnswer) == Answer::Yes ? QMessageBox::Yes : QMessageBox::No));
    }

    void recorderAnswersAsTold() {
        widgets::RecordingMessageBoxes boxes;
        // A new recorder answers No whatever default is passed.
        QCOMPARE(boxes.ask(nullptr, "Подтверждение", "Удалить?", Answer::No), Answer::No);
        boxes.answer = Answer::Yes;
        QCOMPARE(boxes.ask(nullptr, "Подтверждение", "Удалить?", Answer::No), Answer::Yes);
        QCOMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes[1].kind, Kind::Question);
        QCOMPARE(boxes.boxes[1].caption, QStringLiteral("Подтверждение"));
        // The recorded default is the one passed, not the answer given.
        QCOMPARE(boxes.boxes[1].defaultAnswer, Answer::No);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_messageboxes.moc"
