/*
 * Holds one database connection, either opened from BuhConnect.ini under a name of its own or
 * attached from outside. It runs named SQL batches and texts from the :/quillet/sql resource on
 * that connection. form must get at least as far as creating the tables; until then, result,
 * agreeingInvoices and markReconciled return empty results or do nothing. close drops that state
 * and closes the named connection only when this object opened it.
 */
#include "data/act1ndata.h"

#include "db/batch.h"
#include "db/database.h"
#include "db/sqltexts.h"

#include <atomic>

namespace quillet {

namespace {

QString nextConnectionName() {
    // A process-wide atomic counter gives each instance a distinct connection name: the first gets
    // suffix 1 and the second gets 2.
    static std::atomic<int> count{0};
    return QStringLiteral("Quillet-ADOConnection1-%1").arg(++count);
}

const db::Batch& batch(const char* name) {
    return db::sqlBatch(QStringLiteral(":/quillet/sql"), QString::fromLatin1(name));
}

QString text(const char* name) {
    return db::sqlText(QStringLiteral(":/quillet/sql"), QString::fromLatin1(name));
}

} // namespace

Act1NData::Act1NData() : name_(nextConnectionName()) {}

Act1NData::~Act1NData() {
    close();
}

void Act1NData::open() {
    close();
    connection_ = db::openFromConfig(QStringLiteral("BuhConnect.ini"), name_);
    ownConnection_ = true;
}

void Act1NData::attach(const QSqlDatabase& connection) {
    // An attached connection is not owned, so close later drops the handle but leaves that
    // connection open.
    close();
    connection_ = connection;
}

void Act1NData::close() {
    formed_ = false;
    // The handle is dropped before the named connection is closed, so this object holds no copy of
    // it at that point.
    connection_ = QSqlDatabase();
    if (ownConnection_)
        db::closeConnection(name_);
    ownConnection_ = false;
}

bool Act1NData::isOpen() const {
    return connection_.isValid() && connection_.isOpen();
}

void Act1NData::form(const QDate& firstDate, const QDate& secDate, const QVariant& idPlat) {
    // Tables half made by a failed start count as none.
    formed_ = false;
    batch("qCrT").run(connection_);
    // formed_ turns true once the tables exist, and stays true even if the next batch then fails.
    formed_ = true;
    QVariantMap parameters = {{QStringLiteral("FirstDate"), firstDate},
                              {QStringLiteral("SecDate"), secDate},
                              {QStringLiteral("IdPlat"), idPlat}};
    batch("qSFVib").run(connection_, parameters);
}

QSqlQuery Act1NData::result() const {
    if (!formed_)
        return QSqlQuery();
    return db::exec(connection_, text("qSF"));
}

QStringList Act1NData::agreeingInvoices() const {
    QStringList list;
    if (!formed_)
        return list;
    QSqlQuery q = db::exec(connection_, text("qSFtrue"));
    while (q.next())
        list << q.value(0).toString();
    return list;
}

void Act1NData::markReconciled(const QStringList& heldBack) {
    if (!formed_)
        return;
    // The held-back list is rebuilt from scratch, one batch per invoice number, before qUpdSv
    // runs; an empty list just clears it.
    batch("qSverHeldClear").run(connection_);
    for (const QString& nsf : heldBack)
        batch("qSverHeld").run(connection_, {{QStringLiteral("NSF"), nsf}});
    batch("qUpdSv").run(connection_);
}

// A null or zero amount counts as no difference: (null, 0) gives false and (null, 5) gives true.
bool hasDifference(const QVariant& rasBezNds, const QVariant& rasNds) {
    auto differs = [](const QVariant& v) { return !v.isNull() && v.toDouble() != 0.0; };
    return differs(rasBezNds) || differs(rasNds);
}

} // namespace quillet
