/*
 * Opens the connection, runs the clean-up and prints each report line. A configuration error
 * prints its own message alone, and any other exception gets the clean-up prefix; both return
 * kExitFailure.
 */
#include "cli/cleanupcommand.h"

#include "cleanup/trashcleanup.h"
#include "cleanup/trashreport.h"
#include "cli/exitcodes.h"

#include "config/configfiles.h"

namespace quillon {

int runCleanup(int cacheMegabytes, const TextWriter& out, const TextWriter& err) {
    try {
        const TrashCounts counts = clearTrash(openBuhConnection(cacheMegabytes));
        for (const QString& line : trashReportLines(counts))
            out(line);
    } catch (const config::ConfigError& e) {
        err(e.message());
        return kExitFailure;
    } catch (const std::exception& e) {
        reportFailure(err, trashErrorPrefix(), e);
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quillon
