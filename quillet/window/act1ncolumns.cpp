/*
 * Builds the reconciliation grid's column list in display order, each column naming a field of the
 * result with its title and design width; FilterOnOff later takes the model's field list from
 * these columns.
 */
#include "window/act1ncolumns.h"

namespace quillet {

namespace {

// Sets only field, title and width; visibility and alignment keep GridColumn's defaults unless the
// caller changes them.
grid::GridColumn column(const char* field, const char* title, int width) {
    grid::GridColumn c;
    c.field = QString::fromUtf8(field);
    c.title = QString::fromUtf8(title);
    c.width = width;
    return c;
}

} // namespace

QList<grid::GridColumn> act1nColumns() {
    // Hidden but still listed, so UNN keeps a field in the grid's model.
    grid::GridColumn unn = column("UNN", "", 80);
    unn.visible = false;
    grid::GridColumn number = column("NumDoc", "Номер док-та", 80);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return {
        column("NSF", "ЭСЧФ", 150),
        column("NamePredpr", "Партнер", 300),
        unn,
        number,
        column("DateDoc", "Дата док-та", 60),
        column("SumBezNDSsf", "Сумма по ЭСЧФ| Без НДС ", 80),
        column("SumNDSsf", "Сумма по ЭСЧФ|  НДС ", 80),
        column("SumSNDSsf", "Сумма по ЭСЧФ| Всего ", 80),
        column("SumBezNDS", "Сумма по бух.учету| Без НДС ", 80),
        column("SumNDS", "Сумма по бух.учету|  НДС ", 80),
        column("SumSNDS", "Сумма по бух.учету| Всего ", 80),
        column("RasBezNDS", "Расхождение| Без НДС ", 80),
        column("RasNDS", "Расхождение| НДС ", 80),
    };
}

} // namespace quillet
