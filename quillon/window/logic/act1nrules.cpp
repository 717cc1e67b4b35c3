/*
 * Pure rules of the reconciliation window that turn a filter item, a column kind, a date, the
 * partner box's text or a key press into a decision, with no widget involved. The filter item
 * feeds three of them. frozenColumnsFor and markingShownFor split on item 0, and resultFilterFor
 * maps items to classes of rows, which rowsPassing turns into a grid predicate over RasBezNDS and
 * RasNDS.
 */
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

// Any item but 1 or 2, such as -1 or 3, gives All, which rowsPassing reads as no filter.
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

// An empty predicate shows every row. It is returned for All, and also when either column is
// missing, so such a result stays unfiltered rather than empty.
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

// The order matters: the current entry first, then the searched partner, both in exact case, then
// a scan of all entries in exact case and, only if that finds none, in any case. For example, "ЗАО
// Дельта" finds entry 4 alone in exact case, so "ЗАО ДЕЛЬТА" never makes it ambiguous.
PartnerChoice choosePartner(const QString& text, const QList<PartnerEntry>& entries, int current,
                            const PartnerEntry& searched) {
    const QString name = text.trimmed();
    PartnerChoice choice;
    if (name.isEmpty())
        return choice;
    auto entryChoice = [&](int index) {
        choice.match = PartnerMatch::Entry;
        choice.entry = index;
        choice.idPredpr = entries.at(index).idPredpr;
        return choice;
    };
    if (current >= 0 && current < entries.size() && entries.at(current).namePredpr == name)
        return entryChoice(current);
    // A null key means no search has set a partner, so a matching name alone is not enough.
    if (!searched.idPredpr.isNull() && searched.namePredpr == name) {
        choice.match = PartnerMatch::Searched;
        choice.idPredpr = searched.idPredpr;
        return choice;
    }
    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        QList<int> found;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).namePredpr.compare(name, cs) == 0)
                found << i;
        if (found.size() == 1)
            return entryChoice(found.first());
        if (found.size() > 1) {
            choice.match = PartnerMatch::Ambiguous;
            return choice;
        }
    }
    choice.match = PartnerMatch::Unknown;
    return choice;
}

// Only Shift, Ctrl or Alt count, so a keypad Enter on a bound button still just clicks it.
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
