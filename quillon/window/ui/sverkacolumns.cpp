/*
 * Builds the reconciliation grid's columns, in grid order, from small helpers over
 * GridColumn::sorted. Every column starts read-only unless told otherwise. Sum columns share a
 * width and add a summing footer. A few columns are then adjusted by hand: checkboxes, a hidden
 * one, a footer caption and a marker with a coloured vertical title.
 */
#include "window/ui/sverkacolumns.h"

namespace quillon {

namespace {

using grid::FooterKind;
using grid::GridColumn;

// Starts from the sorted factory and then overrides sortable, so a column can still come out
// unsortable. Editable columns must pass readOnly false.
GridColumn column(const char* field, const char* title, int width, bool sortable,
                  bool readOnly = true) {
    GridColumn c = GridColumn::sorted(QString::fromUtf8(field), QString::fromUtf8(title), width);
    c.sortable = sortable;
    c.readOnly = readOnly;
    return c;
}

// Each sum column is 70 wide, sortable and read-only, and sums its values in the footer.
GridColumn sumColumn(const char* field, const char* title) {
    GridColumn c = column(field, title, 70, true);
    c.footer = FooterKind::Sum;
    return c;
}

// Takes the column by value and returns the copy, so it can wrap a column() call inline.
GridColumn aligned(GridColumn c, Qt::Alignment alignment) {
    c.alignment = alignment;
    return c;
}

} // namespace

QList<grid::GridColumn> sverkaColumns() {
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

    // The only editable checkbox besides the marker. It is 20 wide and not sortable.
    GridColumn ch = column("Ch", "  ", 20, false, false);
    ch.checkBox = true;

    GridColumn nsf = column("NSF", "ЭСЧФ", 150, true);
    // The NSF footer carries the totals caption beside the sum footers.
    nsf.footer = FooterKind::Text;
    nsf.footerText = QStringLiteral("  ИТОГО");

    // Kept in the list with an empty title but not shown.
    GridColumn unn = column("UNN", "", 80, false);
    unn.visible = false;

    GridColumn marker = column("chColor", "Маркер", 20, false, false);
    marker.checkBox = true;
    marker.titleColor = QColor(Qt::yellow);
    marker.titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    marker.verticalTitle = true;

    // The order here is the grid's order. Nine sum columns sit between DateDoc and the marker.
    return {
        ch,
        nsf,
        column("NamePredpr", "Партнер", 270, true),
        unn,
        column("dateTransaction", "Дата совершения", 69, false, false),
        aligned(column("NumDoc", "Номер док-та", 70, true), Qt::AlignRight | Qt::AlignVCenter),
        column("DateDoc", "Дата док-та", 60, true),
        sumColumn("SumBezNDSsf", "Сумма по ЭСЧФ| Без НДС "),
        sumColumn("SumNDSsf", "Сумма по ЭСЧФ|  НДС "),
        sumColumn("SumSNDSsf", "Сумма по ЭСЧФ| Всего "),
        sumColumn("SumBezNDS", "Сумма по бух.учету| Без НДС "),
        sumColumn("SumNDS", "Сумма по бух.учету|  НДС "),
        sumColumn("SumSNDS", "Сумма по бух.учету| Всего "),
        sumColumn("RasBezNDS", "Расхождение| Без НДС "),
        sumColumn("RasNDS", "Расхождение| НДС "),
        marker,
        column("NamePredprOb", "Объект", 150, true, false),
        aligned(column("Seria", "Серия бух", 40, true, false), centred),
        aligned(column("SeriaSf", "Серия ЭСЧФ", 40, true, false), centred),
        column("Tara", "Тара в бух.", 60, false, false),
        column("invoice", "Ссылка", 150, false, false),
    };
}

} // namespace quillon
