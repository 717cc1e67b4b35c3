#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The partners of the reconciliation window's partner box (qNPredpr), loaded at start. Run on
// the database thread.
namespace quillon {

struct Partner {
    int idPredpr = 0;
    QString namePredpr;
};

// qNPredpr: the partners, ordered by name. Throws db::DbError.
QList<Partner> partners(const QSqlDatabase& connection);

} // namespace quillon
