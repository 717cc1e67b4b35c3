#pragma once

#include "portal/invoicefiles.h"

#include <QString>

namespace quillon {

// The counters of one export.
struct ExportCounts {
    int exported = 0;
    int notExported = 0;
    int postings = 0; // lines of the posting batch

    void count(FileOutcome outcome);
    // After an export that exported a file, the reconciliation is formed again.
    bool formsAgain() const { return exported > 0; }
};

// The message that ends an export (lines joined by a line feed and a carriage return).
QString resultMessage(const ExportCounts& counts);

} // namespace quillon
