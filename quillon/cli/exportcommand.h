#pragma once

#include "cli/cliarguments.h"
#include "cli/commandsupport.h"

namespace quillon {

// quillon-cli export: the window's export without a window. Forms the reconciliation, ticks
// the class's rows when asked, exports the ticked rows of the class (files, marks, postings in
// one transaction), writes the protocol file to the current folder, and prints the protocol's
// lines and the three counts. The posting date is settled before anything changes, so that a
// refused date changes nothing. Returns the exit code (exitcodes.h).
int runExport(const CliOptions& options, int cacheMegabytes, const TextWriter& out,
              const TextWriter& err);

} // namespace quillon
