/*
 * Finds the id$R of the Belarusian rouble among the rows of the qNVal query by comparing each
 * trimmed name$ with the fixed name, returning the first match or 0.
 */
#include "portal/currency.h"

#include "portal/portalsql.h"

#include "db/batch.h"
#include "db/dberror.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace quillon {

int belarusianRoubleId(const QSqlDatabase& connection) {
    QSqlQuery q = db::exec(connection, portalSqlText(QStringLiteral("qNVal")));
    const QSqlRecord record = q.record();
    const int id = record.indexOf(QStringLiteral("id$R"));
    const int name = record.indexOf(QStringLiteral("name$"));
    // Both columns are looked up by name before any row is read, so a query without them throws
    // instead of reading the wrong fields.
    if (id < 0 || name < 0)
        throw db::DbError(QStringLiteral("В списке валют нет полей id$R и name$"));
    while (q.next()) {
        // name$ is fixed-width on the server: the padding is not part of the name.
        QString value = q.value(name).toString();
        // Only trailing spaces are dropped; leading spaces or other whitespace still make the name
        // differ.
        while (value.endsWith(QLatin1Char(' ')))
            value.chop(1);
        if (value == QStringLiteral("Белорусский рубль"))
            return q.value(id).toInt();
    }
    return 0;
}

} // namespace quillon
