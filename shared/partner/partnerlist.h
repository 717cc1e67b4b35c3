#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The partner list of the reconciliation windows' partner boxes (qNPredpr), and its search
// by name (qNPredprF): every organisation other than the own company that is no bank and pays
// for itself, ordered by name. And the partner search (SearchQuery), which finds banks too.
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

// The pattern of the partners whose name or number contains `text`: "%" + text + "%".
QString containing(const QString& text);

// What the partner search compares with its text.
enum class SearchField { Name, Unn };

// SearchQuery: the organisations other than the own company that pay for themselves (banks
// included) whose name or taxpayer number contains `text`, ordered by name. The text is bound,
// never put into the statement: "%", "_" and "[...]" in it act as wildcards, a quote is a
// quote. Throws db::DbError.
QList<Partner> searchPartners(const QSqlDatabase& connection, SearchField field,
                              const QString& text);

} // namespace partner
