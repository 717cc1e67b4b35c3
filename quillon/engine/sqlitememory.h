#pragma once

#include <QSqlDatabase>

namespace quillon {

// Bounds the memory that an embedded (SQLite) connection uses for one reconciliation: each
// database file gets a page cache of `cacheMegabytes`, and the working tables live in a
// temporary file behind a cache of the same size instead of wholly in memory, so a
// reconciliation of a million documents fits in a few hundred megabytes. Must be called
// before the working tables are made (moving them drops them). Nothing on SQL Server.
void limitSqliteMemory(const QSqlDatabase& connection, int cacheMegabytes);

} // namespace quillon
