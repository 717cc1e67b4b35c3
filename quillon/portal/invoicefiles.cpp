/*
 * Finds where the signed file of one invoice number sits among the incoming, outgoing and sent
 * folders, moves it from incoming to outgoing when it is there, and names the outcome. Counting,
 * unticking and the protocol line are then all derived from that one outcome. Folder names are
 * plain prefixes joined to the name given by invoice::fileName.
 */
#include "portal/invoicefiles.h"

#include "files/fileoperations.h"

#include "invoice/invoicenumber.h"

#include <QtDebug>

namespace quillon {

namespace {

// The full name of a file in a folder; none when there is no folder.
QString inFolder(const QString& folder, const QString& file) {
    // An empty name for the outgoing folder makes the copy step below refuse through its
    // outgoing.isEmpty() test.
    return folder.isEmpty() ? QString() : folder + file;
}

} // namespace

FileOutcome exportInvoiceFile(FileOperations& files, const InvoiceFolders& folders,
                              const QString& nsf) {
    const QString file = invoice::fileName(nsf);
    const QString incoming = inFolder(folders.incoming, file);
    const QString outgoing = inFolder(folders.outgoing, file);
    if (files.exists(incoming)) {
        // The earlier outgoing copy is deleted before copying, whether or not the copy below
        // succeeds.
        if (files.exists(outgoing))
            files.remove(outgoing);
        // This preset text is what gets logged when the outgoing folder is empty, because copy is
        // then never called.
        QString error = QStringLiteral("не задана папка для отправки");
        if (outgoing.isEmpty() || !files.copy(incoming, outgoing, error)) {
            qWarning("Invoice file %s not copied: %s", qUtf8Printable(incoming),
                     qUtf8Printable(error));
            return FileOutcome::NotCopied;
        }
        // Whether the source went is not checked: a file left there is moved again next time.
        files.remove(incoming);
        return FileOutcome::Moved;
    }
    // Reached only when the file is not in the incoming folder.
    if (files.exists(outgoing) || files.exists(inFolder(folders.sent, file)))
        return FileOutcome::ExportedBefore;
    return FileOutcome::Missing;
}

bool countsAsExported(FileOutcome outcome) {
    // Two of the four outcomes count as exported.
    return outcome == FileOutcome::Moved || outcome == FileOutcome::ExportedBefore;
}

bool untick(FileOutcome outcome) {
    // The exact complement of countsAsExported: NotCopied and Missing lose their ticks.
    return !countsAsExported(outcome);
}

QString protocolLine(const QString& nsf, FileOutcome outcome) {
    switch (outcome) {
    case FileOutcome::Moved:
        return nsf + QStringLiteral("  - выгружена (RecV1,RecV3)");
    case FileOutcome::NotCopied:
        return nsf + QStringLiteral("  - не выгружена (RecV1,RecV3)");
    case FileOutcome::ExportedBefore:
        return nsf + QStringLiteral("  - выгружена (RecV3)");
    case FileOutcome::Missing:
        // Missing breaks out to the final return, which also keeps every path returning a line.
        break;
    }
    return nsf + QStringLiteral("  - нет xml-файла для ЭСЧФ");
}

} // namespace quillon
