#pragma once

#include <QFont>
#include <QWidget>

namespace grid {

class DataGrid;

// What a footer cell of `width` pixels shows of `text`: the text, in `font` made up to 30 %
// smaller when it needs it, or "###" when even that does not fit.
QString fitFooterText(const QString& text, QFont& font, int width);

// The footer row under the grid's table: per column a fixed text or the sum of the field
// over the shown rows, lined up with the columns as they scroll (frozen ones stay).
class FooterBar : public QWidget {
    Q_OBJECT
public:
    explicit FooterBar(DataGrid* grid);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The column under a point of the bar, or -1.
    int sectionAt(int x) const;

    DataGrid* grid_;
};

} // namespace grid
