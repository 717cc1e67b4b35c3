#include "window/logic/act1nrules.h"

#include <QStringList>

#include <algorithm>

namespace quillon {

int frozenColumnsFor(int filterItem) {
    return filterItem == 0 ? 4 : 5;
}

bool markingShownFor(int filterItem) {
    return filterItem != 0;
}

ResultFilter resultFilterFor(int filterItem) {
    switch (filterItem) {
    case 1:
        return ResultFilter::Matches;
    case 2:
        return ResultFilter::Differences;
    default:
        return ResultFilter::All;
    }
}

grid::FieldType fieldTypeOf(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Integer:
        return grid::FieldType::Integer;
    case ColumnKind::Flag:
        return grid::FieldType::Boolean;
    case ColumnKind::Money:
        return grid::FieldType::Number;
    case ColumnKind::Date:
        return grid::FieldType::Date;
    case ColumnKind::Text:
        return grid::FieldType::Text;
    }
    return grid::FieldType::Text;
}

grid::GridModel::Predicate rowsPassing(ResultFilter filter, const grid::GridModel& model) {
    if (filter == ResultFilter::All)
        return {};
    const int ras = model.fieldIndex(QStringLiteral("RasBezNDS"));
    const int rasNds = model.fieldIndex(QStringLiteral("RasNDS"));
    if (ras < 0 || rasNds < 0)
        return {};
    return [filter, ras, rasNds](const grid::RowView& row) {
        return passesFilter(filter, row.value(ras), row.value(rasNds));
    };
}

QDate firstDayOfMonth(const QDate& day) {
    return QDate(day.year(), day.month(), 1);
}

int scaledWidth(int designWidth, double digitWidth) {
    const double designDigit = 6.0;
    return qRound(designWidth * std::max(1.0, digitWidth / designDigit));
}

EnterAction enterAction(bool focusOnButton, bool buttonStartsForming,
                        Qt::KeyboardModifiers modifiers) {
    const bool modified = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (focusOnButton && buttonStartsForming && modified)
        return EnterAction::StartForming;
    if (focusOnButton)
        return EnterAction::ClickButton;
    return EnterAction::MoveFocus;
}

} // namespace quillon
