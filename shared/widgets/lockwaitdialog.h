#pragma once

#include <QDialog>

class QPushButton;

namespace widgets {

// Says that the program waits for a database that another program holds locked, with a
// button that gives the wait up. Closing it gives the wait up too (rejected()); the program
// closes it (accept()) when the wait is over.
class LockWaitDialog : public QDialog {
    Q_OBJECT
public:
    explicit LockWaitDialog(QWidget* parent = nullptr);

    // The short form for a status bar.
    static QString statusText();
    QPushButton* cancelButton() const { return cancel_; }

private:
    QPushButton* cancel_;
};

} // namespace widgets
