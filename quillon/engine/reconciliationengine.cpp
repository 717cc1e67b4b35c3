#include "reconciliationengine.h"

#include "db/batch.h"
#include "db/dberror.h"
#include "db/rowreader.h"

#include <QFile>

namespace quillon {

namespace {

QString resourcePath(const QString& name) {
    return QStringLiteral(":/quillon/sql/%1.sql").arg(name);
}

const db::Batch& compiled(const QString& name) {
    // Parsed once per program: the texts never change at run time.
    static const db::Batch crT = db::Batch::fromResource(resourcePath(QStringLiteral("qCrT")));
    static const db::Batch dropT = db::Batch::fromResource(resourcePath(QStringLiteral("qDropT")));
    static const db::Batch sfVib = db::Batch::fromResource(resourcePath(QStringLiteral("qSFVib")));
    if (name == QLatin1String("qCrT"))
        return crT;
    if (name == QLatin1String("qDropT"))
        return dropT;
    return sfVib;
}

} // namespace

ReconciliationEngine::ReconciliationEngine(QSqlDatabase connection)
    : connection_(std::move(connection)) {}

QString ReconciliationEngine::queryText(const QString& name) {
    QFile f(resourcePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("Не найден текст запроса %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

void ReconciliationEngine::createTables() {
    compiled(QStringLiteral("qCrT")).run(connection_);
    tablesCreated_ = true;
}

void ReconciliationEngine::dropTables() {
    compiled(QStringLiteral("qDropT")).run(connection_);
}

void ReconciliationEngine::runSelection(const SelectionParameters& parameters,
                                        const std::function<void(int, int)>& progress) {
    QVariantMap values = parameters.toBatchParameters();
    compiled(QStringLiteral("qSFVib")).run(connection_, values, progress);
}

void ReconciliationEngine::form(const SelectionParameters& parameters,
                                const std::function<void(int, int)>& progress,
                                const std::function<void()>& tablesMade) {
    if (tablesCreated_)
        dropTables();
    createTables();
    if (tablesMade)
        tablesMade();
    runSelection(parameters, progress);
}

void ReconciliationEngine::readResult(ResultFilter filter,
                                      const std::function<void(const QVariantList&)>& row) const {
    if (!tablesCreated_)
        return;
    db::RowReader reader(connection_, queryText(QStringLiteral("qSF")));
    const QStringList& columns = resultColumns();
    QList<ColumnKind> kinds;
    QList<int> fields;
    for (const QString& c : columns) {
        kinds << resultColumnKind(c);
        fields << int(reader.columns().indexOf(c));
    }
    const int ras = int(columns.indexOf(QStringLiteral("RasBezNDS")));
    const int rasNds = int(columns.indexOf(QStringLiteral("RasNDS")));
    QVariantList values;
    values.resize(columns.size());
    const db::Cell missing;
    while (reader.next()) {
        for (int i = 0; i < columns.size(); ++i)
            values[i] =
                normaliseResultCell(kinds[i], fields[i] < 0 ? missing : reader.cell(fields[i]));
        if (passesFilter(filter, values[ras], values[rasNds]))
            row(values);
    }
}

ResultSet ReconciliationEngine::fetchResult() const {
    ResultSet set;
    set.columns = resultColumns();
    readResult(ResultFilter::All, [&](const QVariantList& values) { set.rows << values; });
    return set;
}

} // namespace quillon
