/*
 * Builds a sample database without documents in a temporary folder and opens it under a connection
 * name unique to the fixture. It passes that connection to useConnection and creates the engine on
 * it. Forming and reading #tbSver3 both go through that connection. The closed period is reset to
 * a single date in February 2025.
 */
#include "engine/tests/enginefixture.h"

#include "db/batch.h"
#include "db/database.h"
#include "lib/sampledb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {
int fixtureCount = 0;
} // namespace

EngineFixture::EngineFixture() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    sampledb::Options options;
    options.documents = 0;
    options.today = QDate(2025, 6, 30);
    sampledb::create(dir_.path() + QStringLiteral("/db"), options);
    // The counter gives each fixture its own connection name, so fixtures built one after another
    // never share one.
    name_ = QStringLiteral("engine-fixture-%1").arg(++fixtureCount);
    connection_ = sampledb::open(dir_.path() + QStringLiteral("/db"), name_);
    useConnection(connection_);
    engine_ = std::make_unique<quillon::ReconciliationEngine>(connection_);
    // Deleting first leaves exactly one closing date, whatever the sample holds.
    exec(QStringLiteral("DELETE FROM MainDataBase..tbZakrPeriod"));
    exec(QStringLiteral(
        "INSERT INTO MainDataBase..tbZakrPeriod (Zakritie_Date) VALUES ('2025-02-28')"));
}

EngineFixture::~EngineFixture() {
    // The engine and every copy of the connection are released before closeConnection, so the
    // named connection has no users left.
    engine_.reset();
    useConnection(QSqlDatabase());
    connection_ = QSqlDatabase();
    db::closeConnection(name_);
}

quillon::SelectionParameters EngineFixture::parameters(const QVariantMap& switches) const {
    quillon::SelectionParameters p;
    p.firstDate = QDate(2025, 3, 1);
    p.secDate = QDate(2025, 3, 31);
    // A missing IdPlat gives a null QVariant, which toBatchParameters turns into a null int.
    p.idPlat = switches.value(QStringLiteral("IdPlat"));
    p.ndsZero = switches.value(QStringLiteral("NDSZero"), false).toBool();
    p.prVib = switches.value(QStringLiteral("PrVib"), 0).toInt();
    p.inclNds = switches.value(QStringLiteral("InclNDS"), false).toBool();
    p.isklTara = switches.value(QStringLiteral("IsklTara"), true).toBool();
    return p;
}

void EngineFixture::form(const QVariantMap& switches) {
    engine_->form(parameters(switches));
}

QList<QVariantMap> EngineFixture::rows() {
    QList<QVariantMap> out;
    QSqlQuery q = db::exec(connection_, QStringLiteral("SELECT * FROM #tbSver3 ORDER BY Id1"));
    while (q.next()) {
        QVariantMap row;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), q.value(i));
        out << row;
    }
    return out;
}
