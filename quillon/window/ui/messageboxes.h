#pragma once

#include <QString>

class QWidget;

// The modal message boxes of the window and its jobs, behind an interface so that tests can
// record them instead of waiting for a click. Every box has one OK button.
class MessageBoxes {
public:
    enum class Kind { Warning, Error, Information };

    virtual ~MessageBoxes() = default;
    virtual void show(QWidget* parent, Kind kind, const QString& caption, const QString& text) = 0;

    // The application's standard box for a failure without a handler of its own.
    void applicationError(QWidget* parent, const QString& text);
    // The platform's error and information dialogs with their own captions.
    void errorDialog(QWidget* parent, const QString& text);
    void informationDialog(QWidget* parent, const QString& text);
};

// Real modal boxes.
class DialogMessageBoxes : public MessageBoxes {
public:
    void show(QWidget* parent, Kind kind, const QString& caption, const QString& text) override;
};
