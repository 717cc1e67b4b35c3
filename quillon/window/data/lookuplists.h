#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The lists the reconciliation window loads at start: partners for the partner box
// (qNPredpr) and the currency of the postings (qNVal). Run on the database thread.
namespace quillon {

struct Partner {
    int idPredpr = 0;
    QString namePredpr;
};

// qNPredpr: the partners, ordered by name. Throws db::DbError.
QList<Partner> partners(const QSqlDatabase& connection);

// qNVal: id$R of the currency named exactly "Белорусский рубль", or 0 when there is none.
int belarusianRoubleId(const QSqlDatabase& connection);

} // namespace quillon
