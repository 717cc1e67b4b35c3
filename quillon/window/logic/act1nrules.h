#pragma once

#include "engine/resultfilter.h"
#include "engine/resultset.h"

#include "grid/gridmodel.h"
#include "grid/gridtypes.h"

#include <QDate>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QVariant>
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

// A partner as the partner box offers it.
struct PartnerEntry {
    QVariant idPredpr;
    QString namePredpr;
};

// What the text of the partner box names.
enum class PartnerMatch {
    AllPartners, // nothing: the reconciliation covers every partner
    Entry,       // an entry of the list (`entry`)
    Searched,    // the partner the partner search set, which the list may leave out
    Unknown,     // no partner: refused, never read as "all partners"
    Ambiguous,   // several entries of the list bear that name
};
struct PartnerChoice {
    PartnerMatch match = PartnerMatch::AllPartners;
    int entry = -1;    // the list's entry for Entry
    QVariant idPredpr; // the key for Entry and Searched
};

// The partner that the box's `text` names: the chosen entry `current` when it shows, the
// searched partner when it shows, else the one entry of that name, in that case or, as a
// completion, in another case. Blanks around the text do not count.
PartnerChoice choosePartner(const QString& text, const QList<PartnerEntry>& entries, int current,
                            const PartnerEntry& searched);

// What Enter does, by where the focus is and the modifiers held.
enum class EnterAction {
    MoveFocus,    // to the next control in tab order; the key goes on to the control
    ClickButton,  // the focused button takes it as its own click
    StartForming, // a modified Enter on one of the buttons bound to FormBtnKeyDown
};
EnterAction enterAction(bool focusOnButton, bool buttonStartsForming,
                        Qt::KeyboardModifiers modifiers);

} // namespace quillon
