/*
 * Runs the steps of one portal export for the matches or the differences. Ticks are written back
 * with qUpdSF, and the invoice numbers are listed by the qSFtrue text with a last line that
 * depends on the filter. Each file is then moved, counted and logged, and unticked with qNotCopy
 * when it did not go. Last, the marking batches and the optional postings run in one transaction.
 * counts_ and protocol_ accumulate over the exportInvoice calls, and markAndPost sets the postings
 * count last.
 */
#include "portal/portalexport.h"

#include "portal/portalsql.h"

#include "db/batch.h"
#include "db/sqltexts.h"

#include <QSqlQuery>

#include <stdexcept>

namespace quillon {

PortalExport::PortalExport(ResultFilter filter, InvoiceFolders folders, FileOperations& files)
    : filter_(filter), folders_(std::move(folders)), files_(files) {
    // Checked once here, so the later methods can treat any filter other than Matches as the
    // differences.
    if (filter_ != ResultFilter::Matches && filter_ != ResultFilter::Differences)
        throw std::invalid_argument("only the matches or the differences are exported");
}

bool PortalExport::writesBack(bool rowHasInvoice) const {
    // Under Matches, a row without an invoice is skipped.
    return filter_ == ResultFilter::Differences || rowHasInvoice;
}

void PortalExport::writeBackTicks(const QSqlDatabase& connection,
                                  const QList<RowTick>& ticks) const {
    // The text is fetched once and run for each tick, with Ch as 1 or 0.
    const QString statement = portalSqlText(QStringLiteral("qUpdSF"));
    for (const RowTick& t : ticks)
        db::exec(connection, statement,
                 {{QStringLiteral("Ch"), t.checked ? 1 : 0}, {QStringLiteral("Id1"), t.id1}});
}

QString PortalExport::invoiceListText(ResultFilter filter) {
    // The class's line is one of two fixed texts: nothing of the caller goes into the text.
    const QString line = filter == ResultFilter::Differences
                             ? QStringLiteral("and (IsNull(RasBezNDS,0)<>0 or IsNull(RasNDS,0)<>0)")
                             : QStringLiteral("and IsNull(RasBezNDS,0)=0 and IsNull(RasNDS,0)=0");
    // Trimming keeps a trailing line break from leaving an empty last line. The final line is then
    // replaced whole, so qSFtrue must end with its class condition.
    QStringList lines = portalSqlText(QStringLiteral("qSFtrue")).trimmed().split(QLatin1Char('\n'));
    lines.last() = line;
    return lines.join(QLatin1Char('\n'));
}

QStringList PortalExport::selectInvoices(const QSqlDatabase& connection) const {
    // Only the first column of each row is read, as text.
    QSqlQuery q = db::exec(connection, invoiceListText(filter_));
    QStringList numbers;
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

FileOutcome PortalExport::exportInvoice(const QSqlDatabase& connection, const QString& nsf) {
    const FileOutcome outcome = exportInvoiceFile(files_, folders_, nsf);
    counts_.count(outcome);
    protocol_ << protocolLine(nsf, outcome);
    // The outcome is counted and logged before qNotCopy runs, so a failing statement still leaves
    // it in counts_ and protocol_.
    if (untick(outcome))
        db::exec(connection, portalSqlText(QStringLiteral("qNotCopy")),
                 {{QStringLiteral("NSF"), nsf}});
    return outcome;
}

void PortalExport::markAndPost(const QSqlDatabase& connection, const QDate& postingDate,
                               int idVal) {
    const bool matches = filter_ == ResultFilter::Matches;
    // Both marking batches and the posting batch share this transaction; a throw from any of them
    // skips the commit below.
    db::Transaction transaction(connection);
    portalBatch(matches ? QStringLiteral("qUpdSv") : QStringLiteral("qUpdSv2")).run(connection);
    portalBatch(matches ? QStringLiteral("qUpdSv1") : QStringLiteral("qUpdSv3")).run(connection);
    int postings = 0;
    // An invalid date skips the postings, leaving the count at 0.
    if (postingDate.isValid()) {
        QVariantMap values{{QStringLiteral("DateSpr"), postingDate},
                           {QStringLiteral("IdVal"), idVal}};
        QSqlQuery result =
            portalBatch(matches ? QStringLiteral("qFormProv1") : QStringLiteral("qFormProv2"))
                .runAndSelect(connection, values);
        // The first column of the batch's selected row is the count; no row gives 0.
        postings = result.next() ? result.value(0).toInt() : 0;
        // Nothing of the batch is left running when the transaction ends.
        result.finish();
    }
    transaction.commit();
    // Set only after the commit, so a failed transaction leaves the earlier count.
    counts_.postings = postings;
}

} // namespace quillon
