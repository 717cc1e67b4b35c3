#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The currency of the postings (qNVal), which the reconciliation window loads at start with
// the partners of its partner box (partner/partnerlist.h). Run on the database thread.
namespace quillon {

// qNVal: id$R of the currency named exactly "Белорусский рубль", or 0 when there is none.
int belarusianRoubleId(const QSqlDatabase& connection);

} // namespace quillon
