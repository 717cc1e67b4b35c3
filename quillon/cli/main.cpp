// quillon-cli: the reconciliation, the export and the clean-up of the window, run from scripts
// and schedulers.
#include "cli/cleanupcommand.h"
#include "cli/cliarguments.h"
#include "cli/commandsupport.h"
#include "cli/exitcodes.h"
#include "cli/exportcommand.h"
#include "cli/rowwriter.h"
#include "engine/reconciliationengine.h"

#include "config/configfiles.h"
#include "db/dberror.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {

using quillon::kExitArguments;
using quillon::kExitOk;
// Failures of the reconcile command share the general failure code.
constexpr int kExitDatabase = quillon::kExitFailure;

// Page cache of each database file and of the working tables on the embedded database.
constexpr int kCacheMegabytes = 64;

// Writes UTF-8 straight to stderr, adding a newline only when the text lacks one, so the usage
// text, which already ends with one, gets no blank line after it.
void writeErr(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stderr);
}

void writeOut(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// Points the configuration lookup at --dir by setting config::kConfigDirVariable to its absolute
// path; without --dir the environment is left unchanged.
void useConfigDir(const quillon::CliOptions& options) {
    if (!options.configDir.isEmpty())
        qputenv(config::kConfigDirVariable, QDir(options.configDir).absolutePath().toLocal8Bit());
}

int reconcile(const quillon::CliOptions& options) {
    using namespace quillon;
    useConfigDir(options);
    try {
        ReconciliationEngine engine(openBuhConnection(kCacheMegabytes));
        engine.form(options.selection);

        // The column kinds are built once, in column order, so each row is formatted without
        // looking its columns up again.
        const QStringList& columns = resultColumns();
        QList<ColumnKind> kinds;
        for (const QString& c : columns)
            kinds << resultColumnKind(c);
        // Rows go out as they are read, so a large result is never held whole.
        QByteArray buffer = headerLine(columns);
        engine.readResult(options.filter, [&](const QVariantList& row) {
            buffer += rowLine(kinds, row);
            // Flushes once the buffer passes 1 << 16 = 65536 bytes, keeping memory bounded without
            // one write per row.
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
    // QCoreApplication::arguments() starts with the program's path, which parseArguments does not
    // expect.
    arguments.removeFirst();

    const auto parsed = quillon::parseArguments(arguments);
    if (!parsed.ok) {
        // A parse error goes to stderr followed by the full usage, with exit code 2.
        writeErr(parsed.error);
        writeErr(quillon::usageText());
        return kExitArguments;
    }
    if (parsed.help) {
        writeOut(quillon::usageText().toUtf8());
        return kExitOk;
    }
    // The line writer for standard output: UTF-8, with a newline appended only when missing.
    const auto writeLine = [](const QString& text) {
        writeOut(text.endsWith(QLatin1Char('\n')) ? text.toUtf8() : (text + '\n').toUtf8());
    };
    if (parsed.command == QLatin1String("export")) {
        useConfigDir(parsed.options);
        return quillon::runExport(parsed.options, kCacheMegabytes, writeLine, writeErr);
    }
    if (parsed.command == QLatin1String("cleanup")) {
        useConfigDir(parsed.options);
        return quillon::runCleanup(kCacheMegabytes, writeLine, writeErr);
    }
    // Any other successful parse can only be reconcile, since parseArguments accepts just the
    // three words.
    return reconcile(parsed.options);
}
