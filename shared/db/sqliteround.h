#pragma once

struct sqlite3;

namespace db {

// Replaces SQLite's two-argument ROUND on a connection by one that gives the very same
// doubles but works out kopeck values without printing and re-reading them.
void registerRoundFunction(sqlite3* handle);

// SQLite's own ROUND(value, digits), worked out by the library itself.
double builtinRound(double value, int digits);

// The quick answer for two decimals, or false where only SQLite's own rounding can tell.
bool quickRound2(double value, double& rounded);

} // namespace db
