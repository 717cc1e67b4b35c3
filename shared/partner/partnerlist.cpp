/*
 * Reads partner lists with statements loaded by name from the ":/shared/partner" resource and run
 * through db::exec, with values bound as parameters. Every lookup selects the id first and the
 * name second, and read() turns each row into a Partner.
 */
#include "partner/partnerlist.h"

#include "db/batch.h"
#include "db/sqltexts.h"

#include <QSqlQuery>

namespace partner {

namespace {

// Column 0 must be the id and column 1 the name; an empty result gives an empty list.
QList<Partner> read(QSqlQuery& q) {
    QList<Partner> list;
    while (q.next())
        list.append({q.value(0).toInt(), q.value(1).toString()});
    return list;
}

QString queryText(const QString& name) {
    return db::sqlText(QStringLiteral(":/shared/partner"), name);
}

} // namespace

QList<Partner> partners(const QSqlDatabase& connection) {
    QSqlQuery q = db::exec(connection, queryText(QStringLiteral("qNPredpr")));
    return read(q);
}

QList<Partner> partnersLike(const QSqlDatabase& connection, const QString& pattern) {
    QSqlQuery q = db::exec(connection, queryText(QStringLiteral("qNPredprF")),
                           {{QStringLiteral("param"), pattern}});
    return read(q);
}

QString containing(const QString& text) {
    return QLatin1Char('%') + text + QLatin1Char('%');
}

QList<Partner> searchPartners(const QSqlDatabase& connection, SearchField field,
                              const QString& text) {
    // Any field other than Name runs the UNN statement.
    const QString name = field == SearchField::Name ? QStringLiteral("SearchQueryName")
                                                    : QStringLiteral("SearchQueryUNN");
    QSqlQuery q =
        db::exec(connection, queryText(name), {{QStringLiteral("pattern"), containing(text)}});
    return read(q);
}

} // namespace partner
