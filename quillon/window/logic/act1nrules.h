#pragma once

#include "engine/resultfilter.h"
#include "engine/resultset.h"

#include "grid/gridmodel.h"
#include "grid/gridtypes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <Qt>

// The reconciliation window's rules, apart from its widgets.
namespace quillon {

// Leading grid columns that stay in place: the tick column joins the frozen ones when it
// is shown (filters "совпадения" and "расхождения").
int frozenColumnsFor(int filterItem);

// Whether the tick column, the marking boxes and the export buttons are on for the filter.
bool markingShownFor(int filterItem);

// The filter of the result for an item of the radio group "Фильтр" (0 for anything unknown).
ResultFilter resultFilterFor(int filterItem);

// How the grid holds a column of the result.
grid::FieldType fieldTypeOf(ColumnKind kind);

// Rows of the fetched result that pass the filter, as a predicate of the grid's model.
grid::GridModel::Predicate rowsPassing(ResultFilter filter, const grid::GridModel& model);

// The first day of the month of a date: the default start of the period.
QDate firstDayOfMonth(const QDate& day);

// A width laid out for the window's design font ("MS Sans Serif" 8, digits 6 pixels wide),
// for a font whose digits are `digitWidth` pixels wide: never narrower than designed.
int scaledWidth(int designWidth, double digitWidth);

// What Enter does, by where the focus is and the modifiers held.
enum class EnterAction {
    MoveFocus,    // to the next control in tab order; the key goes on to the control
    ClickButton,  // the focused button takes it as its own click
    StartForming, // a modified Enter on one of the buttons bound to FormBtnKeyDown
};
EnterAction enterAction(bool focusOnButton, bool buttonStartsForming,
                        Qt::KeyboardModifiers modifiers);

} // namespace quillon
