#pragma once

#include <QWidget>

class QLineEdit;
class QLabel;

namespace grid {

// The strip above the grid for finding text in its cells without filtering: typing finds
// the first cell from the current one on; Enter and the arrows go to the next or previous.
class SearchPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchPanel(QWidget* parent);
    QLineEdit* edit() const { return edit_; }
    // Shows whether the last search found nothing.
    void setNotFound(bool notFound);

signals:
    // includeCurrent: the current cell itself may match (typing refines the same find).
    void findRequested(const QString& text, bool forward, bool includeCurrent);

private:
    QLineEdit* edit_;
    QLabel* status_;
};

} // namespace grid
