/*
 * Reads the account chart and the pair directory and writes pairs, each through an SQL text looked
 * up by name in the :/pairbook/sql resource folder and run on the store's connection. The reads
 * find their columns by name in the result record, so the column order in a statement's text does
 * not matter. Inserts and updates run inside a db::Transaction that is committed only after the
 * statement has returned.
 */
#include "data/pairstore.h"

#include "db/batch.h"
#include "db/dberror.h"
#include "db/sqltexts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace pairbook {

namespace {

// Every statement of the directory comes from the same resource folder; name is the text's name
// there, such as SFSverka.
QString statement(const QString& name) {
    return db::sqlText(QStringLiteral(":/pairbook/sql"), name);
}

// Normalises a column for PairRow: a null becomes an invalid QVariant and any other value is
// widened to qlonglong, so ids and codes carry one type whatever the driver returned.
QVariant nullable(const QSqlQuery& q, int column) {
    const QVariant v = q.value(column);
    return v.isNull() ? QVariant() : QVariant(v.toLongLong());
}

} // namespace

QList<Account> PairStore::accounts() const {
    QSqlQuery q = db::exec(connection_, statement(QStringLiteral("SprSchet")));
    const QSqlRecord r = q.record();
    const int kod = r.indexOf(QStringLiteral("kodSchet"));
    const int sub = r.indexOf(QStringLiteral("kodSubSchet"));
    const int id = r.indexOf(QStringLiteral("idSchetSubSchet"));
    QList<Account> out;
    while (q.next())
        out.append({q.value(id).toInt(), q.value(kod).toInt(), q.value(sub).toInt()});
    return out;
}

QList<PairRow> PairStore::pairs() const {
    QSqlQuery q = db::exec(connection_, statement(QStringLiteral("SFSverka")));
    const QSqlRecord r = q.record();
    const int dtId = r.indexOf(QStringLiteral("DTid"));
    const int ktId = r.indexOf(QStringLiteral("KTid"));
    const int prizn = r.indexOf(QStringLiteral("prizn"));
    const int id = r.indexOf(QStringLiteral("idSFSverka"));
    const int kodDT = r.indexOf(QStringLiteral("kodSchetDT"));
    const int subDT = r.indexOf(QStringLiteral("kodSubSchetDT"));
    const int kodKT = r.indexOf(QStringLiteral("kodSchetKT"));
    const int subKT = r.indexOf(QStringLiteral("kodSubSchetKT"));
    QList<PairRow> out;
    while (q.next()) {
        PairRow row;
        row.id = q.value(id).toInt();
        row.dtId = nullable(q, dtId);
        row.ktId = nullable(q, ktId);
        // Any non-zero stored sign counts as true, which PairRow shows as VAT.
        row.prizn = q.value(prizn).toInt() != 0;
        row.kodSchetDT = nullable(q, kodDT);
        row.kodSubSchetDT = nullable(q, subDT);
        row.kodSchetKT = nullable(q, kodKT);
        row.kodSubSchetKT = nullable(q, subKT);
        out.append(row);
    }
    return out;
}

void PairStore::insert(int debitId, int creditId, int prizn) const {
    // One statement tests and writes; the transaction makes that explicit on both engines.
    db::Transaction transaction(connection_);
    db::exec(connection_, statement(QStringLiteral("INSSFSverka")),
             {{QStringLiteral("SubSchetDT"), debitId},
              {QStringLiteral("SubSchetKT"), creditId},
              {QStringLiteral("Prizn"), prizn}});
    transaction.commit();
}

void PairStore::update(int id, int debitId, int creditId, int prizn) const {
    db::Transaction transaction(connection_);
    db::exec(connection_, statement(QStringLiteral("UPDSFSverka")),
             {{QStringLiteral("SubSchetDT"), debitId},
              {QStringLiteral("SubSchetKT"), creditId},
              {QStringLiteral("Prizn"), prizn},
              {QStringLiteral("id"), id}});
    transaction.commit();
}

void PairStore::remove(int id) const {
    // Runs without a transaction; deleting an id that is no longer stored changes nothing and
    // raises no failure.
    db::exec(connection_, statement(QStringLiteral("DELSFSverka")), {{QStringLiteral("id"), id}});
}

} // namespace pairbook
