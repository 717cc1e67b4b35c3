#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

// The values of posting `id` as stored, read on the test's own connection: idDT, idKT, AUDT,
// AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt; empty when there is no such row.
inline QVariantList storedPosting(const QSqlDatabase& db, int id) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT idDT, idKT, AUDT, AUKT, PrNDS, NumSpr, IdNDSDt, IdNDSKt "
                             "FROM buh.tbSFProvNDS WHERE id1 = ?"));
    q.addBindValue(id);
    QVariantList values;
    if (q.exec() && q.next())
        for (int i = 0; i < 8; ++i)
            values << q.value(i);
    return values;
}
