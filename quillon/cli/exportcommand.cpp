/*
 * Drives one export run in stages, each with its own catch. The stages are opening the connection
 * and reading the three invoice folders, checking the posting date and looking up
 * belarusianRoubleId, forming the reconciliation, then selecting, exporting and marking the
 * invoices through PortalExport, and last saving the protocol. A failure in any stage returns at
 * once, so later stages never run. The protocol and counts are printed both on success and when
 * the export stage throws, so the lines recorded so far are shown.
 */
#include "cli/exportcommand.h"

#include "cli/exitcodes.h"
#include "engine/reconciliationengine.h"
#include "portal/currency.h"
#include "portal/portalexport.h"
#include "portal/postingdate.h"
#include "portal/protocolfile.h"

#include "config/configfiles.h"
#include "db/dberror.h"
#include "files/fileoperations.h"

namespace quillon {

namespace {

const QString kExportError = QStringLiteral("Ошибка при выгрузке: ");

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
        connection = openBuhConnection(cacheMegabytes);
        folders = {config::readLine(QStringLiteral("RecV.ini"), 1),
                   config::readLine(QStringLiteral("RecV3.ini"), 1),
                   config::readLine(QStringLiteral("Path.ini"), 2)};
    } catch (const config::ConfigError& e) {
        err(e.message());
        return kExitFailure;
    } catch (const db::DbError& e) {
        // An empty prefix: the DbError's own text goes out alone, with its place on a second line
        // when known.
        reportFailure(err, QString(), e);
        return kExitFailure;
    }

    // The questions of the posting-date dialog, asked before anything changes.
    try {
        // A date is demanded only when postingDirectoryFilled is true; otherwise an absent
        // --posting-date passes on to markAndPost as an invalid QDate.
        if (postingDirectoryFilled(connection)) {
            if (!postingDate.isValid()) {
                err(QStringLiteral("Не задана дата бухгалтерской справки для проводок по НДС: "
                                   "нужна --posting-date ДД.ММ.ГГГГ"));
                // Both refusals return kExitArguments before engine.form and before any marking or
                // file move.
                return kExitArguments;
            }
            if (monthClosed(connection, postingDate)) {
                err(closedPeriodMessage());
                return kExitArguments;
            }
        }
        idVal = belarusianRoubleId(connection);
    } catch (const std::exception& e) {
        reportFailure(err, kExportError, e);
        return kExitFailure;
    }

    ReconciliationEngine engine(connection);
    try {
        engine.form(options.selection);
    } catch (const std::exception& e) {
        reportFailure(err, QStringLiteral("Ошибка при формировании выборки: "), e);
        return kExitFailure;
    }

    files::DiskFiles files;
    PortalExport run(options.filter, folders, files);
    try {
        if (options.markAll)
            markClass(connection, options.filter, true);
        const QStringList invoices = run.selectInvoices(connection);
        // No invoice to export counts as success, with nothing printed but this line and no
        // protocol file saved.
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
        reportFailure(err, kExportError, e);
        return kExitFailure;
    }
    printResult(run, out);
    try {
        saveProtocol(run.protocol());
    } catch (const std::exception& e) {
        // The marks and postings are committed and stay.
        reportFailure(err, kExportError, e);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quillon
