#pragma once

#include <QSqlDatabase>

namespace quillon {

// qNVal: id$R of the currency named exactly "Белорусский рубль", the currency of the VAT
// postings, or 0 when there is none. Throws db::DbError.
int belarusianRoubleId(const QSqlDatabase& connection);

} // namespace quillon
