#pragma once

#include <QString>
#include <functional>

namespace db {

// How the database layer sends a statement.
enum class Sending {
    Prepared, // prepared, its parameters bound, then executed
    Direct,   // executed at once, as text
};

// The one choice of how a statement (T-SQL, comments removed) is sent. Over ODBC, SQL Server
// runs a prepared statement as a procedure of its own and drops a #table it created when that
// statement ends, so the next statement of the batch would not find it. Hence a statement that
// creates or drops a temporary table, a SET statement, and any statement without parameters
// are sent directly; a statement with parameters is prepared and bound. Both engines follow
// the same choice. A temporary table's statement or a SET that names a parameter cannot be
// sent either way without losing its table or its setting: DbError.
Sending sendingOf(const QString& statement);

// The seam that shows how statements were sent: told of every statement the layer sends
// from the calling thread, as written (T-SQL) and as sent to the engine. Returns the observer
// it replaces; an empty one ends the observing.
struct SentStatement {
    Sending how;
    QString statement;
    QString sent;
};
using SendObserver = std::function<void(const SentStatement&)>;
SendObserver observeSending(SendObserver observer);

// Tells the calling thread's observer, if any (for the layer itself).
void reportSending(const SentStatement& sent);

} // namespace db
