#pragma once

#include <QString>

namespace db {
class Batch;
}

namespace quillon {

// The statements and batches of the export, compiled in as resources of this folder; an
// unknown name is a db::DbError.
QString portalSqlText(const QString& name);
const db::Batch& portalBatch(const QString& name);

} // namespace quillon
