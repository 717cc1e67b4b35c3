#pragma once

#include "window/jobs/tbasethread.h"

namespace quillon {

// The job that cleans up leftovers of earlier reconciliations: the clean-up's batch in one
// transaction on the database thread, its counts or its failure in a message box. The grid is
// not refreshed.
class TClearTrashThread : public TBaseThread {
    Q_OBJECT
public:
    using TBaseThread::TBaseThread;

    static QString startText() { return QStringLiteral("Идет уборка \"мусора\""); }
    static QString doneText() { return QStringLiteral("Уборка завершена"); }

protected:
    void Execute(DbSession& session) override;
};

} // namespace quillon
