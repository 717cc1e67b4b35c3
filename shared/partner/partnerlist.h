#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The partner list of the reconciliation windows' partner boxes (qNPredpr), and its search
// by name (qNPredprF): every organisation other than the own company that is no bank and pays
// for itself, ordered by name.
namespace partner {

struct Partner {
    int idPredpr = 0;
    QString namePredpr;
};

// qNPredpr. Throws db::DbError.
QList<Partner> partners(const QSqlDatabase& connection);

// qNPredprF: the partners whose name is like `pattern` (a bound parameter: "%" and "_" act as
// wildcards, how letter case compares is the column's collation). Throws db::DbError.
QList<Partner> partnersLike(const QSqlDatabase& connection, const QString& pattern);

} // namespace partner
