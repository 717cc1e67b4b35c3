// quillon-cli: the reconciliation of the window, run from scripts and schedulers.
#include "cli/cliarguments.h"
#include "cli/rowwriter.h"
#include "engine/reconciliationengine.h"
#include "engine/sqlitememory.h"

#include "config/configfiles.h"
#include "db/database.h"
#include "db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDatabase = 1;
constexpr int kExitArguments = 2;

// Page cache of each database file and of the working tables on the embedded database.
constexpr int kCacheMegabytes = 64;

void writeErr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stderr);
}

void writeOut(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int reconcile(const quillon::CliOptions& options) {
    using namespace quillon;
    if (!options.configDir.isEmpty())
        qputenv(config::kConfigDirVariable, QDir(options.configDir).absolutePath().toLocal8Bit());
    try {
        const QSqlDatabase connection =
            db::openFromConfig(QStringLiteral("BuhConnect.ini"), QStringLiteral("BuhConnection"));
        limitSqliteMemory(connection, kCacheMegabytes);
        ReconciliationEngine engine(connection);
        engine.form(options.selection);

        const QStringList& columns = resultColumns();
        QList<ColumnKind> kinds;
        for (const QString& c : columns)
            kinds << resultColumnKind(c);
        // Rows go out as they are read, so a large result is never held whole.
        QByteArray buffer = headerLine(columns);
        engine.readResult(options.filter, [&](const QVariantList& row) {
            buffer += rowLine(kinds, row);
            if (buffer.size() > (1 << 16)) {
                writeOut(buffer);
                buffer.clear();
            }
        });
        writeOut(buffer);
        std::fflush(stdout);
    } catch (const config::ConfigError& e) {
        writeErr(e.message());
        return kExitDatabase;
    } catch (const db::DbError& e) {
        writeErr(QStringLiteral("Ошибка при формировании выборки: ") + e.message());
        // Where it failed, for whoever reads the output: a line of its own after the message.
        if (!e.context().isEmpty())
            writeErr(QStringLiteral("Место ошибки: ") + e.context());
        return kExitDatabase;
    }
    return kExitOk;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    const auto parsed = quillon::parseArguments(arguments);
    if (!parsed.ok) {
        writeErr(parsed.error);
        writeErr(quillon::usageText());
        return kExitArguments;
    }
    if (parsed.help) {
        writeOut(quillon::usageText().toUtf8());
        return kExitOk;
    }
    return reconcile(parsed.options);
}
