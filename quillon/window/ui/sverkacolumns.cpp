#include "sverkacolumns.h"

namespace {

using grid::FooterKind;
using grid::GridColumn;

GridColumn sumColumn(const char* field, const char* title) {
    return GridColumn{.field = QString::fromUtf8(field),
                      .title = QString::fromUtf8(title),
                      .width = 70,
                      .sortable = true,
                      .footer = FooterKind::Sum};
}

} // namespace

QList<grid::GridColumn> sverkaColumns() {
    const Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;
    return {
        {.field = "Ch", .title = "  ", .width = 20, .readOnly = false, .checkBox = true},
        {.field = "NSF",
         .title = "ЭСЧФ",
         .width = 150,
         .sortable = true,
         .footer = FooterKind::Text,
         .footerText = "  ИТОГО"},
        {.field = "NamePredpr", .title = "Партнер", .width = 270, .sortable = true},
        {.field = "UNN", .visible = false},
        {.field = "dateTransaction", .title = "Дата совершения", .width = 69, .readOnly = false},
        {.field = "NumDoc",
         .title = "Номер док-та",
         .width = 70,
         .alignment = Qt::AlignRight | Qt::AlignVCenter,
         .sortable = true},
        {.field = "DateDoc", .title = "Дата док-та", .width = 60, .sortable = true},
        sumColumn("SumBezNDSsf", "Сумма по ЭСЧФ| Без НДС "),
        sumColumn("SumNDSsf", "Сумма по ЭСЧФ|  НДС "),
        sumColumn("SumSNDSsf", "Сумма по ЭСЧФ| Всего "),
        sumColumn("SumBezNDS", "Сумма по бух.учету| Без НДС "),
        sumColumn("SumNDS", "Сумма по бух.учету|  НДС "),
        sumColumn("SumSNDS", "Сумма по бух.учету| Всего "),
        sumColumn("RasBezNDS", "Расхождение| Без НДС "),
        sumColumn("RasNDS", "Расхождение| НДС "),
        {.field = "chColor",
         .title = "Маркер",
         .width = 20,
         .readOnly = false,
         .checkBox = true,
         .titleColor = QColor(Qt::yellow),
         .titleAlignment = Qt::AlignLeft | Qt::AlignVCenter,
         .verticalTitle = true},
        {.field = "NamePredprOb",
         .title = "Объект",
         .width = 150,
         .readOnly = false,
         .sortable = true},
        {.field = "Seria",
         .title = "Серия бух",
         .width = 40,
         .alignment = centred,
         .readOnly = false,
         .sortable = true},
        {.field = "SeriaSf",
         .title = "Серия ЭСЧФ",
         .width = 40,
         .alignment = centred,
         .readOnly = false,
         .sortable = true},
        {.field = "Tara", .title = "Тара в бух.", .width = 60, .readOnly = false},
        {.field = "invoice", .title = "Ссылка", .width = 150, .readOnly = false},
    };
}
