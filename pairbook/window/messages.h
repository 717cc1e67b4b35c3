#pragma once

#include <QString>

class QWidget;

namespace pairbook {

// The window's message boxes, behind an interface so that tests read the texts without a
// modal loop.
class Messages {
public:
    virtual ~Messages() = default;
    // A plain message box with one OK button.
    virtual void plain(const QString& text) = 0;
    // A message box with the error icon and one OK button.
    virtual void error(const QString& text) = 0;
    // The application's standard box for a failure without a handler of its own: the
    // failure's own text.
    virtual void failure(const QString& text) = 0;
};

// Modal message boxes over a parent window.
class BoxMessages : public Messages {
public:
    explicit BoxMessages(QWidget* parent) : parent_(parent) {}
    void plain(const QString& text) override;
    void error(const QString& text) override;
    void failure(const QString& text) override;

private:
    QWidget* parent_;
};

} // namespace pairbook
