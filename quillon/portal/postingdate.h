#pragma once

#include "engine/resultfilter.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace quillon {

// Whether the VAT posting directory holds a row (qIsProv): only then is a posting date asked.
bool postingDirectoryFilled(const QSqlDatabase& connection);

// Whether the month of `day` is closed in the books (qIsClosed): no posting may be dated there.
bool monthClosed(const QSqlDatabase& connection, const QDate& day);

// What the posting-date dialog says to a date in a closed month.
QString closedPeriodMessage();

// The posting date as the window keeps it (DateSpr, the user's short date form), and back;
// an empty or unreadable text gives an invalid date.
QString postingDateText(const QDate& day);
QDate postingDateOf(const QString& text);

// "пометить все" (`checked`) or "отменить все" of the class of the filter: the tick of every
// row of the class that has an invoice. Nothing for the filter of all documents.
void markClass(const QSqlDatabase& connection, ResultFilter filter, bool checked);

} // namespace quillon
