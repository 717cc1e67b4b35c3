/*
 * A test fixture that builds a sample database in a temporary folder with a fixed today, opens it
 * on a connection with a unique name and attaches an Act1NData to it. Helpers post ledger lines
 * through sampledb::ref, run a formation from day(1) to day(31), and read either the result or the
 * working table #tbSver3 as column maps. The destructor undoes the set-up in reverse order.
 */
#include "tests/batchfixture.h"

#include "db/batch.h"
#include "db/database.h"
#include "lib/referencedata.h"
#include "lib/sampledb.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {
// Counts the fixtures made in the process, so each one gets a distinct connection name.
int fixtureCount = 0;
} // namespace

BatchFixture::BatchFixture() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    sampledb::Options options;
    options.today = QDate(2025, 6, 30);
    sampledb::create(dir(), options);
    name_ = QStringLiteral("quillet-batch-fixture-%1").arg(++fixtureCount);
    connection_ = sampledb::open(dir(), name_);
    useConnection(connection_);
    data_.attach(connection_);
}

BatchFixture::~BatchFixture() {
    data_.close();
    // Every handle to the connection is dropped before closeConnection, so that no live copy is
    // left when the named connection is removed.
    useConnection(QSqlDatabase());
    connection_ = QSqlDatabase();
    db::closeConnection(name_);
}

int BatchFixture::serviceLine(int partner, const QVariant& numDoc, const QVariant& numDocPart,
                              const QDate& date, double amount, const QVariant& vat, int service) {
    using namespace sampledb::ref;
    auto line = [&](int debit, double sum) {
        // Each line is posted on the given debit account against kAcc60_1 and then tagged with the
        // IdPrizLog and IdNameUsl notes.
        const int zap = noteLine(partner, numDocPart, numDoc, date, date, debit, kAcc60_1, sum);
        setNote(zap, QStringLiteral("IdPrizLog"), 15);
        setNote(zap, QStringLiteral("IdNameUsl"), service);
        // DataDocPart is set, as an ISO date, only when the partner's document number is given.
        if (!numDocPart.isNull())
            setNote(zap, QStringLiteral("DataDocPart"), date.toString(Qt::ISODate));
        return zap;
    };
    // The returned id is the amount line. A VAT line, when given, goes on kAcc18_2 with the same
    // documents and date, and its id is dropped.
    const int zap = line(kAcc44_1, amount);
    if (!vat.isNull())
        line(kAcc18_2, vat.toDouble());
    return zap;
}

void BatchFixture::form(const QVariant& partner) {
    data_.form(day(1), day(31), partner);
}

// Reads every remaining row keyed by column name. A name that repeats in a record keeps its last
// value.
QList<QVariantMap> allRows(QSqlQuery& query) {
    QList<QVariantMap> out;
    while (query.next()) {
        QVariantMap row;
        const QSqlRecord r = query.record();
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), query.value(i));
        out << row;
    }
    return out;
}

QList<QVariantMap> BatchFixture::result() {
    // Before a formation the query is inactive, so next() fails at once and the list is empty.
    QSqlQuery q = data_.result();
    return allRows(q);
}

QList<QVariantMap> BatchFixture::rows() {
    QSqlQuery q = db::exec(connection_, QStringLiteral("SELECT * FROM #tbSver3"));
    return allRows(q);
}
