// A loadable extension for the sqlite3 shell: the functions, the collation and LIKE that the
// accounting database's texts and indexes rely on, registered as the programs register them,
// so that the usual tool can compare and sort the sample's texts (".load .../tsql").
#include "db/sqlitefunctions.h"

#include <sqlite3.h>

#include <exception>

// The shell looks for this entry point first. The functions run on the shell's own SQLite.
extern "C" Q_DECL_EXPORT int sqlite3_extension_init(sqlite3* handle, char** error,
                                                    const sqlite3_api_routines*) {
    try {
        db::registerSqliteFunctions(handle);
        return SQLITE_OK;
    } catch (const std::exception& e) {
        if (error)
            *error = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
}
