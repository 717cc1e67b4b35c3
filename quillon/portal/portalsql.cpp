/*
 * Resolves the export's statements and batches by name, all within one resource folder.
 */
#include "portal/portalsql.h"

#include "db/sqltexts.h"

namespace quillon {

namespace {

QString folder() {
    return QStringLiteral(":/quillon/portal");
}

} // namespace

QString portalSqlText(const QString& name) {
    return db::sqlText(folder(), name);
}

const db::Batch& portalBatch(const QString& name) {
    return db::sqlBatch(folder(), name);
}

} // namespace quillon
