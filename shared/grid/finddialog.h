#pragma once

#include <QDialog>

class QLineEdit;
class QCheckBox;
class QRadioButton;
class QLabel;

namespace grid {

// The grid's find dialog ("Найти"): text, case, whole cell, current column only and the
// direction; "Найти далее" moves to the next matching cell, the grid stays unfiltered.
class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent);

    QString text() const;
    void setText(const QString& text);
    void setNotFound(bool notFound);

signals:
    void findNext(const QString& text, bool forward, bool matchCase, bool wholeCell,
                  bool currentColumnOnly);

private:
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QCheckBox* wholeCell_;
    QCheckBox* currentColumn_;
    QRadioButton* down_;
    QLabel* status_;
};

} // namespace grid
