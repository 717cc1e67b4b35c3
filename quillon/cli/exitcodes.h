#pragma once

namespace quillon {

// What quillon-cli tells the program that started it.
constexpr int kExitOk = 0;
constexpr int kExitFailure =
    1; // the database, a configuration file, the export or the clean-up failed
constexpr int kExitArguments = 2; // wrong arguments, or a posting date the books refuse

} // namespace quillon
