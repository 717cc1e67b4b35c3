#pragma once

#include <QString>
#include <QStringList>

namespace files {
class FileOperations;
}

namespace quillet {

class Act1NData;

// What an export for the portal did.
struct PortalExportReport {
    int copied = 0;       // files copied to the outgoing folder
    int missing = 0;      // agreeing invoices without a file in the incoming folder
    QStringList heldBack; // invoices whose file could not be copied: left unmarked
    QStringList failures; // the failures' texts, in the same order
};

// The export for the portal: the signed file of every agreeing invoice ("invoice-" + NSF +
// ".sgn.xml") that lies in the incoming folder is copied to the outgoing folder, once per
// invoice, and stays in the incoming folder; then every agreeing invoice and its goods
// documents are marked as reconciled, also one without a file, except an invoice whose copy
// failed: it stays unmarked, with its group, so that it comes back in the next reconciliation.
// The folders are prefixes, used exactly as read. Database failures are db::DbError; before
// the first formation there is nothing to export.
PortalExportReport exportForPortal(Act1NData& data, const QString& incoming,
                                   const QString& outgoing, files::FileOperations& files);

// The message for the invoices held back, one number a line; empty when none was.
QString heldBackMessage(const PortalExportReport& report);

} // namespace quillet
