#pragma once

#include "grid/gridmodel.h"
#include "grid/gridtypes.h"

#include <QList>
#include <QWidget>

class QScrollBar;
class QTableView;

namespace grid {

class FooterBar;
class GroupHeader;
class GridTableView;
class SearchPanel;
class FindDialog;
class GridDelegate;
class RowIndicator;

// The data grid of the suite's windows: a table over a GridModel (owned by the grid) with
// titles of up to three lines and group titles ("Group|Own"), a footer row of texts and
// sums over the rows that pass the filter, tick-box columns, row colouring, frozen leading
// columns, a row indicator, sort markers set by title clicks, a search panel, the find
// dialog (Ctrl+F) and export of the shown rows to .xls or .xlsx.
//
// A window configures it:
//   grid->setColumns({{.field = "NSF", .title = "ЭСЧФ", .width = 150, .sortable = true,
//                      .footer = grid::FooterKind::Text, .footerText = "  ИТОГО"}, ...});
//   grid->model()->loadFromQuery(query);                 // or setFields + setRows
//   grid->model()->setFilter([f](const grid::RowView& r) { return r.isNull(f); });
//   connect(grid, &grid::DataGrid::sortMarkingChanged, this, [this] {
//       grid->model()->setSort(grid->sortKeys()); });    // the window decides how to sort
//   grid->setRowColor([f](const grid::RowView& r) { return r.isTrue(f) ? QColor(Qt::yellow)
//                                                                    : QColor(); });
//   grid->exportToFile(fileName);                        // throws spreadsheet::ExportError
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    GridModel* model() const { return model_; }
    // The scrolling table (for focus, key handling, tests). Its current index is the
    // current row.
    QTableView* view() const;
    // The table of the frozen columns laid over the left part of view() (hidden when no
    // column is frozen); it shares the model and the selection.
    QTableView* frozenView() const;
    // The bar that scrolls the columns sideways. It stands under the footer row, so that the
    // footer is directly under the rows; the table's own bar stays hidden and follows it.
    QScrollBar* horizontalScrollBar() const { return hScroll_; }

    // --- Columns -----------------------------------------------------------------------
    // Sets the columns in their order. The fields' formats go to the model; when the model
    // has no fields yet, it gets the columns' fields (and no rows), so the titles show.
    void setColumns(const QList<GridColumn>& columns);
    // Columns as configured, with visibility, widths and order as they are now (the user
    // may have resized and moved them); a reload of the model keeps them so.
    QList<GridColumn> columns() const;
    // Fields of the shown columns in the order the user sees them (after moves).
    QStringList visibleFields() const;
    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;
    // Width of a column in pixels (0 when unknown).
    int columnWidth(const QString& field) const;

    // Number of leading shown columns that stay in place while the rest scrolls.
    void setFrozenColumns(int count);
    int frozenColumns() const { return frozenCount_; }

    void setFooterVisible(bool visible);
    bool isFooterVisible() const;
    // Text of the footer cell of a field as drawn ("" when the column has none).
    QString footerText(const QString& field) const;
    // Value of the footer cell: a number for sums, the text for texts, null for none.
    QVariant footerValue(const QString& field) const;

    // Number of text lines of the titles (1..3); 0, the default, takes 3 when any title has
    // a group and 1 otherwise.
    void setTitleLines(int lines);
    int titleLineCount() const;

    // --- Sort markers --------------------------------------------------------------------
    // A click on a sortable title: without Ctrl it becomes the only marked column (up the
    // first time, turned on each further click); with Ctrl (multiple marking) it is added
    // at the end of the marking order, or turned when already marked. Each click emits
    // sortMarkingChanged; the grid itself never sorts.
    QList<SortMarking> sortMarkers() const { return markers_; }
    // The markers as sort keys of the model's fields (markers of unknown fields left out).
    QList<SortKey> sortKeys() const;
    // Sets the markers without emitting sortMarkingChanged.
    void setSortMarkers(const QList<SortMarking>& markers);
    void clearSortMarkers() { setSortMarkers({}); }
    void setMultiSortMarking(bool on) { multiSort_ = on; }

    // --- Rows --------------------------------------------------------------------------
    void setRowColor(GridModel::RowColor callback);
    // Whole-row selection, and several rows at once (Ctrl/Shift) when multiSelect.
    void setRowSelection(bool wholeRows, bool multiSelect);
    // Source numbers of the selected rows, in shown order.
    QList<int> selectedSourceRows() const;
    // The current row as a source number (-1 when none) and moving to one (a filtered-out
    // row leaves the current row as it is; returns whether it moved). After the model is
    // reloaded or filtered, the current row is the same record when it is still shown,
    // otherwise the first row; a sort keeps it.
    int currentSourceRow() const;
    bool setCurrentSourceRow(int sourceRow);

    // --- Search ----------------------------------------------------------------------------
    void setSearchPanelVisible(bool visible);
    bool isSearchPanelVisible() const;
    // Finds text in the shown cells of the shown columns, starting after the current cell
    // (or before it, backwards), wrapping round; makes the found cell current. No filtering.
    bool findText(const QString& text, bool forward = true, bool matchCase = false,
                  bool wholeCell = false, bool currentColumnOnly = false);
    void showFindDialog();

    // --- Export ----------------------------------------------------------------------------
    // Writes the rows that pass the filter, in shown order, with the shown columns in the
    // user's order: the title row, one row per record and the footer row (when the grid has
    // footer cells). ".xlsx" gives Office Open XML, any other name the binary .xls format.
    // Throws spreadsheet::ExportError.
    void exportToFile(const QString& fileName) const;

signals:
    // The user changed the sort markers by a title click.
    void sortMarkingChanged();
    // The current row changed (source number, -1 when none).
    void currentRowChanged(int sourceRow);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FooterBar;
    friend class GroupHeader;

    const GridColumn* columnOfSection(int logical) const;
    int sectionOfField(const QString& field) const;
    QString footerTextOfSection(int logical) const;
    Qt::Alignment footerAlignmentOfSection(int logical) const;
    int frozenWidth() const;
    void columnMoved();
    void columnResized(int logical, int newSize);
    void findFromPanel(const QString& text, bool forward, bool includeCurrent);
    bool find(const QString& text, bool forward, bool matchCase, bool wholeCell,
              bool currentColumnOnly, bool includeCurrent);
    void applyColumns();
    void syncFrozen();
    void updateFrozenGeometry();
    void titleClicked(int logical, Qt::KeyboardModifiers modifiers);
    void rememberCurrent();
    void syncScrollBar();
    void restoreCurrent();

    GridModel* model_;
    GridTableView* view_;
    GridTableView* frozen_;
    GroupHeader* header_;
    GroupHeader* frozenHeader_;
    FooterBar* footer_;
    QScrollBar* hScroll_;
    QWidget* scrollCorner_; // under the table's vertical bar, beside hScroll_
    SearchPanel* search_;
    FindDialog* findDialog_ = nullptr;
    GridDelegate* delegate_;
    QList<GridColumn> columns_;
    QList<SortMarking> markers_;
    bool multiSort_ = true;
    int frozenCount_ = 0;
    int titleLines_ = 0;
    int rememberedRow_ = -1;
    bool footerWanted_ = true;
    bool applying_ = false; // columns being laid out: header signals are ours
};

} // namespace grid
