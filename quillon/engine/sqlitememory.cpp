#include "engine/sqlitememory.h"

#include "db/database.h"
#include "db/dberror.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace quillon {

void limitSqliteMemory(const QSqlDatabase& connection, int cacheMegabytes) {
    if (db::engineOf(connection) != db::Engine::Sqlite)
        return;
    QSqlQuery q(connection);
    auto run = [&](const QString& pragma) {
        if (!q.exec(pragma))
            throw db::DbError(db::serverMessage(q.lastError()));
    };
    run(QStringLiteral("PRAGMA temp_store = FILE"));
    QStringList schemas;
    run(QStringLiteral("PRAGMA database_list"));
    while (q.next())
        schemas << q.value(1).toString();
    schemas << QStringLiteral("temp");
    schemas.removeDuplicates();
    for (const QString& schema : schemas)
        run(QStringLiteral("PRAGMA \"%1\".cache_size = -%2")
                .arg(schema)
                .arg(qint64(cacheMegabytes) * 1024));
}

} // namespace quillon
