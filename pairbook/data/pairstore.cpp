#include "pairstore.h"

#include <db/batch.h>
#include <db/dberror.h>

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

namespace pairbook {

namespace {

// The texts are read once; the table is built thread-safely on first use.
QString statement(const QString& name) {
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> out;
        for (const char* n :
             {"SprSchet", "SFSverka", "INSSFSverka", "UPDSFSverka", "DELSFSverka"}) {
            QFile file(QStringLiteral(":/pairbook/sql/%1.sql").arg(QLatin1String(n)));
            if (file.open(QIODevice::ReadOnly))
                out.insert(QLatin1String(n), QString::fromUtf8(file.readAll()).trimmed());
        }
        return out;
    }();
    const auto it = texts.find(name);
    if (it == texts.end())
        throw db::DbError(QStringLiteral("Нет текста запроса %1").arg(name));
    return *it;
}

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
    db::exec(connection_, statement(QStringLiteral("DELSFSverka")), {{QStringLiteral("id"), id}});
}

} // namespace pairbook
