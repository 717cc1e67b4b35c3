/*
 * Maps the box kinds onto Qt's message box icons. The captioned helpers are built on the virtual
 * show(), so a subclass such as the recorder receives every helper's box. The real boxes run
 * modally with exec() and return only once the user answers.
 */
#include "widgets/messageboxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace widgets {

namespace {

// Error takes Qt's Critical icon; the return after the switch covers a value outside the enum.
QMessageBox::Icon iconOf(MessageBoxes::Kind kind) {
    switch (kind) {
    case MessageBoxes::Kind::Plain:
        return QMessageBox::NoIcon;
    case MessageBoxes::Kind::Information:
        return QMessageBox::Information;
    case MessageBoxes::Kind::Warning:
        return QMessageBox::Warning;
    case MessageBoxes::Kind::Error:
        return QMessageBox::Critical;
    case MessageBoxes::Kind::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void MessageBoxes::applicationMessage(QWidget* parent, Kind kind, const QString& text) {
    // The name alone: the display name is what Qt appends to every window title.
    show(parent, kind, QCoreApplication::applicationName(), text);
}

void MessageBoxes::applicationError(QWidget* parent, const QString& text) {
    applicationMessage(parent, Kind::Error, text);
}

// These three helpers use fixed Russian captions, not the application's name.
void MessageBoxes::errorDialog(QWidget* parent, const QString& text) {
    show(parent, Kind::Error, QStringLiteral("Ошибка"), text);
}

void MessageBoxes::warningDialog(QWidget* parent, const QString& text) {
    show(parent, Kind::Warning, QStringLiteral("Предупреждение"), text);
}

void MessageBoxes::informationDialog(QWidget* parent, const QString& text) {
    show(parent, Kind::Information, QStringLiteral("Информация"), text);
}

void DialogMessageBoxes::show(QWidget* parent, Kind kind, const QString& caption,
                              const QString& text) {
    QMessageBox box(iconOf(kind), caption, text, QMessageBox::Ok, parent);
    // exec() blocks in its own event loop until OK, Enter, Escape or closing the window ends the
    // box.
    box.exec();
}

MessageBoxes::Answer DialogMessageBoxes::ask(QWidget* parent, const QString& caption,
                                             const QString& text, Answer defaultAnswer) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    // Enter presses the default button; Escape and closing press No, and any result other than Yes
    // is taken as No.
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

} // namespace widgets
