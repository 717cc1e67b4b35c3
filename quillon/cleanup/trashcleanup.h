#pragma once

#include <QSqlDatabase>

namespace quillon {

// What one clean-up marked.
struct TrashCounts {
    int goods = 0; // goods documents (RowT)
    int notes = 0; // accounting-note lines (RowS)
};

// The clean-up of leftovers: in one transaction on `connection`, the batch qMusor marks the
// unreconciled document of every settled invoice whose number stands on none, and reconciles
// the invoices in status 5 that found theirs. On any failure the transaction is rolled back
// whole, its working tables with it, and the failure (db::DbError with the server's message)
// is thrown on.
TrashCounts clearTrash(const QSqlDatabase& connection);

} // namespace quillon
