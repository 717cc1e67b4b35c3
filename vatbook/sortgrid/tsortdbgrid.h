#pragma once

#include "sortgrid/querytablemodel.h"

#include <QColor>
#include <QString>
#include <QTableView>

namespace widgets {
class MessageBoxes;
}

namespace vatbook {

class ListQuery;

// The read-only grid of the VAT posting list that sorts its query on the database: a click on
// a column title rewrites the ORDER BY of the query's text, opens the query again and returns
// to the record that was current. It paints the selected rows in colours of its own, marks
// the sort column by its title's colours, scrolls sideways a page with the Left and Right
// keys and moves the current record with the mouse wheel. Rows are whole-row selected; the
// current record of the query is the grid's current row.
class TSortDBGrid : public QTableView {
    Q_OBJECT
public:
    explicit TSortDBGrid(QWidget* parent = nullptr);

    // The query the grid shows and sorts (its data source's data set).
    void setDataSet(ListQuery* query);
    ListQuery* dataSet() const { return model_.query(); }
    // The columns; every title gets the passive colours, the active column's the active ones.
    void setColumns(const QList<SortGridColumn>& columns);
    int columnCount() const { return model_.columnCount(); }
    const QueryTableModel& gridModel() const { return model_; }

    // Where a failure of a re-sort is shown: the application's standard error box.
    void setMessageBoxes(widgets::MessageBoxes* boxes) { boxes_ = boxes; }

    // Columns whose title click is ignored, each written "[index]" ("[0][3]").
    const QString& NonActiveCols() const { return NonActiveCols_; }
    void setNonActiveCols(const QString& columns) { NonActiveCols_ = columns; }
    // The key field by which the current record is found again after a re-sort; empty: the
    // query's first field.
    const QString& IDFieldName() const { return IDFieldName_; }
    void setIDFieldName(const QString& name) { IDFieldName_ = name; }
    // True: a title click re-sorts the query; false: it only moves the active column.
    bool AutoSotr() const { return AutoSotr_; }
    void setAutoSotr(bool on) { AutoSotr_ = on; }
    // The sort column; negative: none. Setting it re-sorts by that column (unless it is not
    // below the number of columns). Throws db::DbError when the re-sort fails.
    int ActiveColumn() const { return ActiveColumn_; }
    void setActiveColumn(int column);
    // True: the sort clause names the column by its ordinal in the select list.
    bool OrderByONumber() const { return OrderByONumber_; }
    void setOrderByONumber(bool on) { OrderByONumber_ = on; }
    // Put before and after the field's name in the sort clause (a double quote or nothing).
    const QString& QuoterFieldInSort() const { return QuoterFieldInSort_; }
    void setQuoterFieldInSort(const QString& quoter) { QuoterFieldInSort_ = quoter; }

    QColor ActiveColumnHeaderColor() const { return ActiveColumnHeaderColor_; }
    void setActiveColumnHeaderColor(const QColor& colour);
    QColor ActiveColumnHeaderFontColor() const { return ActiveColumnHeaderFontColor_; }
    void setActiveColumnHeaderFontColor(const QColor& colour);
    // Selected cells while the grid has the focus, and while it has not.
    QColor ActiveRowColor() const { return ActiveRowColor_; }
    void setActiveRowColor(const QColor& colour) { ActiveRowColor_ = colour; }
    QColor PassiveRowColor() const { return PassiveRowColor_; }
    void setPassiveRowColor(const QColor& colour);
    QColor ActiveRowFontColor() const { return ActiveRowFontColor_; }
    void setActiveRowFontColor(const QColor& colour);
    QColor PassiveRowFontColor() const { return PassiveRowFontColor_; }
    void setPassiveRowFontColor(const QColor& colour);

    // The direction of the next re-sort.
    bool ascending() const { return ascending_; }

    // A click on the title of column `column`.
    void TitleClick(int column);

    // The colours of an unselected cell and of a selected one, as the cells are drawn now.
    QColor cellBackground(bool selected) const;
    QColor cellFont(bool selected) const;

signals:
    // After a title click that was not ignored.
    void titleClicked(int column);
    // A double click anywhere on the rows' area.
    void DblClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void resort(int column);
    void paintTitles();
    void paintPassiveTitles();
    void paintActiveTitle();
    void showCurrentRow(int row);

    QueryTableModel model_;
    widgets::MessageBoxes* boxes_ = nullptr;
    QString NonActiveCols_;
    QString IDFieldName_;
    bool AutoSotr_ = false;
    int ActiveColumn_ = 0;
    QColor ActiveColumnHeaderColor_;
    QColor ActiveColumnHeaderFontColor_;
    QColor ActiveRowColor_;
    QColor PassiveRowColor_;
    QColor ActiveRowFontColor_;
    QColor PassiveRowFontColor_;
    bool OrderByONumber_ = false;
    QString QuoterFieldInSort_;
    bool ascending_ = true;
    int wheelRest_ = 0; // eighths of a degree not yet turned into a record
};

} // namespace vatbook
