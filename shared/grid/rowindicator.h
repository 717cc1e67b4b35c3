#pragma once

#include <QHeaderView>

namespace grid {

// The narrow column left of the rows that marks the current row with a triangle.
class RowIndicator : public QHeaderView {
    Q_OBJECT
public:
    explicit RowIndicator(QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
};

} // namespace grid
