#pragma once

#include <QListWidget>

namespace pairbook {

// A list box whose entries run top to bottom in columns of a fixed count across the visible
// width, continuing to the right (scrolled) when they do not fit.
class ColumnList : public QListWidget {
    Q_OBJECT
public:
    explicit ColumnList(int columns, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    int columns_;
};

} // namespace pairbook
