#pragma once

#include "cli/commandsupport.h"

namespace quillon {

// quillon-cli cleanup: the window's clean-up of leftovers without a window. Runs the clean-up
// in one transaction and prints its report with the two counts; a failure, after the rollback,
// goes to `err` after "Ошибка при уборке "мусора": ". Returns the exit code (exitcodes.h).
int runCleanup(int cacheMegabytes, const TextWriter& out, const TextWriter& err);

} // namespace quillon
