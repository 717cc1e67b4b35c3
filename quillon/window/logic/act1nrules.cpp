#include "act1nrules.h"

#include <QStringList>

#include <algorithm>

namespace act1n {

int frozenColumnsFor(int filterItem) {
    return filterItem == 0 ? 4 : 5;
}

bool markingShownFor(int filterItem) {
    return filterItem != 0;
}

quillon::ResultFilter resultFilterFor(int filterItem) {
    switch (filterItem) {
    case 1:
        return quillon::ResultFilter::Matches;
    case 2:
        return quillon::ResultFilter::Differences;
    default:
        return quillon::ResultFilter::All;
    }
}

grid::FieldType fieldTypeOf(quillon::ColumnKind kind) {
    switch (kind) {
    case quillon::ColumnKind::Integer:
        return grid::FieldType::Integer;
    case quillon::ColumnKind::Flag:
        return grid::FieldType::Boolean;
    case quillon::ColumnKind::Money:
        return grid::FieldType::Number;
    case quillon::ColumnKind::Date:
        return grid::FieldType::Date;
    case quillon::ColumnKind::Text:
        return grid::FieldType::Text;
    }
    return grid::FieldType::Text;
}

grid::GridModel::Predicate rowsPassing(quillon::ResultFilter filter, const grid::GridModel& model) {
    if (filter == quillon::ResultFilter::All)
        return {};
    const int ras = model.fieldIndex(QStringLiteral("RasBezNDS"));
    const int rasNds = model.fieldIndex(QStringLiteral("RasNDS"));
    if (ras < 0 || rasNds < 0)
        return {};
    return [filter, ras, rasNds](const grid::RowView& row) {
        return quillon::passesFilter(filter, row.value(ras), row.value(rasNds));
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

} // namespace act1n
