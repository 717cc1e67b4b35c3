#pragma once

#include "engine/resultfilter.h"
#include "portal/exportcounts.h"
#include "portal/invoicefiles.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QStringList>

namespace quillon {

// The tick of a row of the grid, as the export writes it back to the result.
struct RowTick {
    int id1 = 0;
    bool checked = false;
};

// One export for the portal of the ticked rows of one class of the result ("совпадения" or
// "расхождения"), step by step, so that a window can run the steps where it must and show
// progress between them: write the grid's ticks back, list the invoices, move the file of each
// (keeping the counters and the protocol), then, in one transaction, mark the documents and
// invoices as reconciled and book the VAT postings.
//
// The database steps run on the connection that holds the working tables, on the thread that
// opened it. A failing statement throws db::DbError with the server's message; what earlier
// steps did stays, but the transaction is rolled back whole.
class PortalExport {
public:
    // Only the matches and the differences are exported: any other filter throws
    // std::invalid_argument.
    PortalExport(ResultFilter filter, InvoiceFolders folders, FileOperations& files);

    ResultFilter filter() const { return filter_; }

    // Whether the tick of a row shown under the filter goes back to the result: every row of
    // the differences, and the rows of the matches that have an invoice (the others keep the
    // tick the selection gave them).
    bool writesBack(bool rowHasInvoice) const;
    // qUpdSF for each row, in order.
    void writeBackTicks(const QSqlDatabase& connection, const QList<RowTick>& ticks) const;

    // qSFtrue: the invoice number of every ticked row of the class that has one, one per row.
    QStringList selectInvoices(const QSqlDatabase& connection) const;
    // The text of qSFtrue with the line of the filter in place of its last line.
    static QString invoiceListText(ResultFilter filter);

    // The file of one listed row: moved or looked for, counted, written to the protocol; an
    // invoice whose file did not go loses its ticks (qNotCopy).
    FileOutcome exportInvoice(const QSqlDatabase& connection, const QString& nsf);

    // In one transaction: the marks of the class (qUpdSv and qUpdSv1, or qUpdSv2 and qUpdSv3)
    // and, with a valid posting date, the postings of that day (qFormProv1 or qFormProv2) in the
    // currency `idVal`, whose count becomes counts().postings. On failure nothing of it stays.
    void markAndPost(const QSqlDatabase& connection, const QDate& postingDate, int idVal);

    const ExportCounts& counts() const { return counts_; }
    const QStringList& protocol() const { return protocol_; }

private:
    ResultFilter filter_;
    InvoiceFolders folders_;
    FileOperations& files_;
    ExportCounts counts_;
    QStringList protocol_;
};

} // namespace quillon
