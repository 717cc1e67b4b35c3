/*
 * Runs the VAT posting directory's named statements, loaded from the ":/vatbook/sql" resource, on
 * the store's one connection. The lookups read result columns by name. They cover account kinds,
 * an account id from typed codes, an account's analytics by its kind, and the permission of an
 * account pair. The writes turn a Posting into named parameters through `postingValues`. `insert`
 * runs a batch and reads the new id back from the parameter map; `update` and `remove` each run
 * one statement through `db::exec`.
 */
#include "data/provndsstore.h"

#include "db/batch.h"
#include "db/dberror.h"
#include "db/sqltexts.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace vatbook {

namespace {

// The statement text is fetched by name from the resource directory on every call.
QString statement(const QString& name) {
    return db::sqlText(QStringLiteral(":/vatbook/sql"), name);
}

// The keys are used as the statements' parameter names. A null member is bound as a null of its
// type.
QVariantMap postingValues(const Posting& p) {
    return {{QStringLiteral("idDT"), p.idDT},       {QStringLiteral("idKT"), p.idKT},
            {QStringLiteral("AUDT"), p.AUDT},       {QStringLiteral("AUKT"), p.AUKT},
            {QStringLiteral("PrNDS"), p.PrNDS},     {QStringLiteral("NumSpr"), p.NumSpr},
            {QStringLiteral("IdNDSDt"), p.IdNDSDt}, {QStringLiteral("IdNDSKt"), p.IdNDSKt}};
}

// A code typed as digits, as a value of a column of `bits` bits; nothing when it is no such
// number.
std::optional<int> code(const QString& text, int bits) {
    // `toLongLong` fails on empty text, on non-digits and on values beyond 64 bits.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // The limit is half the column's range. For 16 bits it is 32768, so -32768 to 32767 pass and
    // "40000" gives nothing.
    const qlonglong limit = 1LL << (bits - 1);
    if (!ok || value < -limit || value >= limit)
        return std::nullopt;
    return int(value);
}

} // namespace

QString ProvNdsStore::listText() {
    return statement(QStringLiteral("aqryProvNDS"));
}

QHash<int, int> ProvNdsStore::accountKinds() const {
    QSqlQuery q = db::exec(connection_, statement(QStringLiteral("aqrySchet")));
    QHash<int, int> kinds;
    // Rows with a null kind are skipped. If an id appears twice, the later row replaces the
    // earlier one.
    while (q.next())
        if (!q.value(1).isNull())
            kinds.insert(q.value(0).toInt(), q.value(1).toInt());
    return kinds;
}

std::optional<int> ProvNdsStore::accountId(const QString& codeText,
                                           const QString& subAccountText) const {
    const std::optional<int> ks = code(codeText, 16);
    const std::optional<int> ss = code(subAccountText, 32);
    // A code that is not a number of its column fails before any query runs.
    if (!ks || !ss)
        return std::nullopt;
    QSqlQuery q = db::exec(connection_, statement(QStringLiteral("aqryCheckExistSchet")),
                           {{QStringLiteral("ks"), *ks}, {QStringLiteral("ss"), *ss}});
    // Only the first row is used; an empty result gives nothing.
    if (!q.next())
        return std::nullopt;
    return q.value(q.record().indexOf(QStringLiteral("idSchetSubSchet"))).toInt();
}

AnalyticList ProvNdsStore::analytics(int schetPriz, int accountId) const {
    QString name;
    switch (schetPriz) {
    case 2:
    case 9:
        name = QStringLiteral("aqryAUBank");
        break;
    case 3:
    case 10:
        name = QStringLiteral("aqryAUKassa");
        break;
    case 4:
    case 5:
        name = QStringLiteral("aqryAUSchet");
        break;
    default:
        // Other kinds return an empty list without querying the database.
        return AnalyticList();
    }
    QSqlQuery q = db::exec(connection_, statement(name), {{QStringLiteral("id"), accountId}});
    const QSqlRecord record = q.record();
    const int label = record.indexOf(QStringLiteral("label"));
    const int kod = record.indexOf(QStringLiteral("kod"));
    // The rate column is looked up by name. Only a statement whose result has idNDS supplies
    // rates, and the list is told whether it has them.
    const int rate = record.indexOf(QStringLiteral("idNDS"));
    QList<AnalyticRow> rows;
    // Rows keep the order of the result.
    while (q.next())
        rows.append(
            {q.value(label).toString(), q.value(kod), rate >= 0 ? q.value(rate) : QVariant()});
    return AnalyticList(rows, rate >= 0);
}

Permission ProvNdsStore::permittedPosting(int debitId, int creditId) const {
    QSqlQuery q = db::exec(connection_, statement(QStringLiteral("aqryRazrProv")),
                           {{QStringLiteral("dt"), debitId}, {QStringLiteral("kt"), creditId}});
    // An absent pair is NotListed. A PrizBlok of 0 means Permitted; any other value means Blocked.
    if (!q.next())
        return Permission::NotListed;
    const int blok = q.record().indexOf(QStringLiteral("PrizBlok"));
    return q.value(blok).toInt() == 0 ? Permission::Permitted : Permission::Blocked;
}

int ProvNdsStore::insert(const Posting& posting) const {
    QVariantMap values = postingValues(posting);
    db::sqlBatch(QStringLiteral(":/vatbook/sql"), QStringLiteral("INSProvNDS"))
        .run(connection_, values);
    // The new id is read from `values` after the batch has run. When the map holds no id1, the
    // result is 0.
    return values.value(QStringLiteral("id1")).toInt();
}

void ProvNdsStore::update(int id1, const Posting& posting) const {
    QVariantMap values = postingValues(posting);
    // id1 selects the row; the other parameters come from the posting.
    values.insert(QStringLiteral("id1"), id1);
    db::exec(connection_, statement(QStringLiteral("UPDProvNDS")), values);
}

void ProvNdsStore::remove(int id1) const {
    // Only id1 is bound for the delete.
    db::exec(connection_, statement(QStringLiteral("DELProvNDS")), {{QStringLiteral("id1"), id1}});
}

} // namespace vatbook
