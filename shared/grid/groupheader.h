#pragma once

#include <QHeaderView>

namespace grid {

class DataGrid;

// Column titles of the grid: up to three text lines; a title "Group|Own" draws "Group"
// once across the neighbouring shown columns that have the same group text and "Own"
// below it. Draws the title colour, vertical titles and the sort markers (with their
// order when several are marked), and reports title clicks with the keyboard modifiers.
class GroupHeader : public QHeaderView {
    Q_OBJECT
public:
    GroupHeader(DataGrid* grid, QWidget* parent);

    QSize sizeHint() const override;
    // Rectangle (in the header's viewport) of the group title above a section; empty when
    // the section's title has no group.
    QRect groupRect(int logical) const;

    // Splits a title into its group ("" when none) and its own text.
    static void splitTitle(const QString& title, QString* group, QString* own);

signals:
    void titleClicked(int logical, Qt::KeyboardModifiers modifiers);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString groupOf(int logical) const;
    int groupHeight() const;

    DataGrid* grid_;
    Qt::KeyboardModifiers pressModifiers_;
};

} // namespace grid
