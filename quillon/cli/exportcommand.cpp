#include "cli/exportcommand.h"

#include "cli/exitcodes.h"
#include "engine/reconciliationengine.h"
#include "engine/sqlitememory.h"
#include "portal/currency.h"
#include "portal/portalexport.h"
#include "portal/postingdate.h"
#include "portal/protocolfile.h"

#include "config/configfiles.h"
#include "db/database.h"
#include "db/dberror.h"
#include "files/fileoperations.h"

namespace quillon {

namespace {

const QString kExportError = QStringLiteral("Ошибка при выгрузке: ");

// A failure's own text, and where it happened when a batch knows it.
void report(const TextWriter& err, const QString& prefix, const std::exception& e) {
    err(prefix + QString::fromUtf8(e.what()));
    if (const auto* d = dynamic_cast<const db::DbError*>(&e); d && !d->context().isEmpty())
        err(QStringLiteral("Место ошибки: ") + d->context());
}

void printResult(const PortalExport& run, const TextWriter& out) {
    for (const QString& line : run.protocol())
        out(line);
    const ExportCounts& c = run.counts();
    out(QStringLiteral("Выгружено ЭСЧФ - %1").arg(c.exported));
    out(QStringLiteral("Не выгружено - %1").arg(c.notExported));
    out(QStringLiteral("Сформировано проводок - %1").arg(c.postings));
}

} // namespace

int runExport(const CliOptions& options, int cacheMegabytes, const TextWriter& out,
              const TextWriter& err) {
    QSqlDatabase connection;
    InvoiceFolders folders;
    int idVal = 0;
    QDate postingDate = options.postingDate;
    try {
        connection =
            db::openFromConfig(QStringLiteral("BuhConnect.ini"), QStringLiteral("BuhConnection"));
        limitSqliteMemory(connection, cacheMegabytes);
        folders = {config::readLine(QStringLiteral("RecV.ini"), 1),
                   config::readLine(QStringLiteral("RecV3.ini"), 1),
                   config::readLine(QStringLiteral("Path.ini"), 2)};
    } catch (const config::ConfigError& e) {
        err(e.message());
        return kExitFailure;
    } catch (const db::DbError& e) {
        report(err, QString(), e);
        return kExitFailure;
    }

    // The questions of the posting-date dialog, asked before anything changes.
    try {
        if (postingDirectoryFilled(connection)) {
            if (!postingDate.isValid()) {
                err(QStringLiteral("Не задана дата бухгалтерской справки для проводок по НДС: "
                                   "нужна --posting-date ДД.ММ.ГГГГ"));
                return kExitArguments;
            }
            if (monthClosed(connection, postingDate)) {
                err(closedPeriodMessage());
                return kExitArguments;
            }
        }
        idVal = belarusianRoubleId(connection);
    } catch (const std::exception& e) {
        report(err, kExportError, e);
        return kExitFailure;
    }

    ReconciliationEngine engine(connection);
    try {
        engine.form(options.selection);
    } catch (const std::exception& e) {
        report(err, QStringLiteral("Ошибка при формировании выборки: "), e);
        return kExitFailure;
    }

    files::DiskFiles files;
    PortalExport run(options.filter, folders, files);
    try {
        if (options.markAll)
            markClass(connection, options.filter, true);
        const QStringList invoices = run.selectInvoices(connection);
        if (invoices.isEmpty()) {
            out(QStringLiteral("Нет документов для выгрузки"));
            return kExitOk;
        }
        for (const QString& nsf : invoices)
            run.exportInvoice(connection, nsf);
        run.markAndPost(connection, postingDate, idVal);
    } catch (const std::exception& e) {
        // Rolled back: the files moved so far stay moved, and the protocol says which.
        printResult(run, out);
        report(err, kExportError, e);
        return kExitFailure;
    }
    printResult(run, out);
    try {
        saveProtocol(run.protocol());
    } catch (const std::exception& e) {
        // The marks and postings are committed and stay.
        report(err, kExportError, e);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quillon
