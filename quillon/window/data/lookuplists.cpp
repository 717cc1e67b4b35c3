/*
 * Runs SQL texts kept as resources under :/quillon/window/sql; partners() turns each row of the
 * qNPredpr query into a Partner.
 */
#include "window/data/lookuplists.h"

#include "db/batch.h"
#include "db/sqltexts.h"

#include <QSqlQuery>

namespace quillon {

namespace {

QString queryText(const QString& name) {
    return db::sqlText(QStringLiteral(":/quillon/window/sql"), name);
}

} // namespace

QList<Partner> partners(const QSqlDatabase& connection) {
    QSqlQuery q = db::exec(connection, queryText(QStringLiteral("qNPredpr")));
    QList<Partner> list;
    // Column 0 is read as int and column 1 as text, in the order of Partner's members; a query
    // with no rows gives an empty list.
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

} // namespace quillon
