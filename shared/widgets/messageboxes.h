#pragma once

#include <QString>

class QWidget;

namespace widgets {

// The modal message boxes of the windows and their jobs, behind an interface so that tests
// record them instead of waiting for a click (RecordingMessageBoxes).
class MessageBoxes {
public:
    // The icon of a box; Plain has none.
    enum class Kind { Plain, Information, Warning, Error, Question };
    enum class Answer { Yes, No };

    virtual ~MessageBoxes() = default;

    // A box with one OK button.
    virtual void show(QWidget* parent, Kind kind, const QString& caption, const QString& text) = 0;
    // A question with the buttons Yes and No and the question icon; `defaultAnswer` is the
    // button Enter presses. Closing the box answers No.
    virtual Answer ask(QWidget* parent, const QString& caption, const QString& text,
                       Answer defaultAnswer) = 0;

    // A box captioned with the application's name.
    void applicationMessage(QWidget* parent, Kind kind, const QString& text);
    // The application's standard box for a failure without a handler of its own: the
    // failure's own text under the application's name, with the error icon.
    void applicationError(QWidget* parent, const QString& text);
    // The platform's error, warning and information dialogs with their own captions.
    void errorDialog(QWidget* parent, const QString& text);
    void warningDialog(QWidget* parent, const QString& text);
    void informationDialog(QWidget* parent, const QString& text);
};

// Real modal boxes.
class DialogMessageBoxes : public MessageBoxes {
public:
    void show(QWidget* parent, Kind kind, const QString& caption, const QString& text) override;
    Answer ask(QWidget* parent, const QString& caption, const QString& text,
               Answer defaultAnswer) override;
};

} // namespace widgets
