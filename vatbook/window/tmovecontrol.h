#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vatbook {

// The focus cycle of a dialog, for the Enter key: the dialog's controls in tab order that can
// take the focus when the cycle is made (visible and enabled, with their parents), stop on
// Tab and have a name; containers are left out.
class TMoveControl {
public:
    explicit TMoveControl(QWidget* form);

    const QList<QPointer<QWidget>>& controls() const { return controls_; }

    // Moves the focus to the control after the form's active one (or after the active one's
    // parent); after the last control, or when neither is in the cycle, to the first.
    void FocusNext();

private:
    QWidget* form_;
    QList<QPointer<QWidget>> controls_;
};

} // namespace vatbook
