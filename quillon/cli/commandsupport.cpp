/*
 * Helpers shared by the commands: opening the database with limitSqliteMemory applied, and
 * printing a failure after its prefix, plus the failing place when it is a db::DbError with
 * context.
 */
#include "cli/commandsupport.h"

#include "engine/sqlitememory.h"

#include "db/database.h"
#include "db/dberror.h"

namespace quillon {

QSqlDatabase openBuhConnection(int cacheMegabytes) {
    QSqlDatabase connection =
        db::openFromConfig(QStringLiteral("BuhConnect.ini"), QStringLiteral("BuhConnection"));
    limitSqliteMemory(connection, cacheMegabytes);
    return connection;
}

void reportFailure(const TextWriter& err, const QString& prefix, const std::exception& e) {
    err(prefix + QString::fromUtf8(e.what()));
    if (const auto* d = dynamic_cast<const db::DbError*>(&e); d && !d->context().isEmpty())
        err(QStringLiteral("Место ошибки: ") + d->context());
}

} // namespace quillon
