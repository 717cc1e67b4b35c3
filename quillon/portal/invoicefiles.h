#pragma once

#include <QString>

namespace files {
class FileOperations;
}

namespace quillon {

using files::FileOperations;

// The folders of the signed invoice files, each a prefix used as written: a full name is the
// folder text followed by the file name, so a folder ends with its separator. An empty value
// names no folder: nothing is found there and nothing can be put there.
struct InvoiceFolders {
    QString incoming; // Path (RecV.ini): files wait here; RecV1 in the protocol
    QString outgoing; // Path3 (RecV3.ini): the export puts them here for sending; RecV3
    QString sent;     // PathMove (Path.ini, line 2): a file here was handed on before
};

// What the export made of the file of one invoice row.
enum class FileOutcome {
    Moved,          // from the incoming to the outgoing folder
    NotCopied,      // in the incoming folder, but copying it failed: it stays there
    ExportedBefore, // no longer incoming, but found in the outgoing or the sent folder
    Missing,        // in none of the three folders
};

// Moves the file of the invoice `nsf` where the export wants it and says what became of it:
// with the file in the incoming folder, an earlier copy in the outgoing folder is deleted, the
// file copied there (whole or not at all) and, once copied, deleted from the incoming folder;
// otherwise the outgoing and the sent folder are only looked at.
FileOutcome exportInvoiceFile(FileOperations& files, const InvoiceFolders& folders,
                              const QString& nsf);

// Whether the outcome counts as exported (else as not exported).
bool countsAsExported(FileOutcome outcome);

// Whether the invoice loses its ticks for the rest of the export.
bool untick(FileOutcome outcome);

// The protocol's line of the row: the invoice number followed by the outcome's words.
QString protocolLine(const QString& nsf, FileOutcome outcome);

} // namespace quillon
