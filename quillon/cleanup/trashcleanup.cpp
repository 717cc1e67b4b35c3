/*
 * Runs the clean-up batch in one transaction, reads the two counts from the first row it selects,
 * then finishes the query before committing.
 */
#include "cleanup/trashcleanup.h"

#include "db/batch.h"
#include "db/sqltexts.h"

#include <QSqlQuery>

namespace quillon {

TrashCounts clearTrash(const QSqlDatabase& connection) {
    db::Transaction transaction(connection);
    QVariantMap values;
    QSqlQuery result = db::sqlBatch(QStringLiteral(":/quillon/cleanup"), QStringLiteral("qMusor"))
                           .runAndSelect(connection, values);
    TrashCounts counts;
    // When the batch selects no row, both counts stay zero.
    if (result.next()) {
        counts.goods = result.value(QStringLiteral("RowT")).toInt();
        counts.notes = result.value(QStringLiteral("RowS")).toInt();
    }
    // Nothing of the batch is left running when the transaction ends.
    result.finish();
    transaction.commit();
    return counts;
}

} // namespace quillon
