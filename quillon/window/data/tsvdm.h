#pragma once

#include "db/dberror.h"
#include "db/lockwait.h"

#include <QMutex>
#include <QObject>
#include <QSqlDatabase>
#include <QThread>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <type_traits>

struct sqlite3;

namespace quillon {

class ReconciliationEngine;

// What lives on the database thread: the one connection of the program and the
// reconciliation commands over it. Only code running on that thread may touch it.
struct DbSession {
    QSqlDatabase connection; // invalid until opened
    std::unique_ptr<ReconciliationEngine> engine;
    bool isOpen() const { return connection.isValid() && connection.isOpen(); }
    // The engine of the open connection; throws db::DbError when there is none.
    ReconciliationEngine& requireEngine();
    // The open connection; throws db::DbError when there is none.
    const QSqlDatabase& requireConnection();
};

// The data module: the connection BuhConnection and the working tables of its session live
// on a database thread of their own, because a Qt SQL connection may only be used by the
// thread that opened it. Every statement of the program runs there, in the order posted.
//
// The database thread never waits for the main thread: it hands results back by queued
// calls. The main thread may wait for it (call()), which therefore cannot deadlock.
//
// A statement that waits for a database file locked by another program is made known on the
// main thread through the lock-wait notice, which may cancel the wait; closing the program
// cancels it too.
class TSVDM : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kConnectionName = "BuhConnection";

    explicit TSVDM(QObject* parent = nullptr);
    ~TSVDM() override; // shutdown(true)

    // Queues work on the database thread and returns at once. Work that throws is reported
    // with qWarning and does not stop the thread.
    void post(std::function<void(DbSession&)> work);

    // Runs work on the database thread and waits for its end; its result is returned and its
    // exception rethrown here. Work posted earlier runs first.
    template <class F> auto call(F&& work) -> std::invoke_result_t<F&, DbSession&> {
        using Result = std::invoke_result_t<F&, DbSession&>;
        if (QThread::currentThread() == &thread_)
            return work(session_);
        if (stopped_)
            throw db::DbError(QStringLiteral("Соединение с базой данных закрыто"));
        auto task = std::make_shared<std::packaged_task<Result()>>(
            [this, &work]() -> Result { return work(session_); });
        std::future<Result> done = task->get_future();
        post([task](DbSession&) { (*task)(); });
        waitForCall([&done] {
            return done.wait_for(std::chrono::milliseconds(20)) == std::future_status::ready;
        });
        return done.get();
    }

    // Shown on the main thread while a statement waits for a locked database: `blocking`
    // when the main thread waits in call() (the notice then returns only when the wait has
    // ended or is cancelled), else from the event loop (it may return at once).
    using LockWaitNotice = std::function<void(bool blocking)>;
    void setLockWaitNotice(LockWaitNotice notice) { notice_ = std::move(notice); }
    // From the main thread: a statement waits for a locked database now.
    bool isWaitingForLock() const { return lockWait_.isWaiting(); }
    // Gives up the wait going on: its statement fails as busy. Later work waits again.
    void cancelLockWait() { lockWait_.cancel(); }
    // The longest a statement waits for a locked database.
    void setLockWaitLimit(int milliseconds) { lockWait_.setLimit(milliseconds); }

    // True while posted work is waiting or running.
    bool isBusy() const { return pending_.load() > 0; }

    // Cancels the statement that runs now, or its wait for a locked database (effective on
    // the embedded database; a statement on SQL Server runs to its end).
    void interrupt();

    // Ends the database thread after the work queued so far and closes the connection; with
    // `cancel`, the running statements are interrupted until the queue is empty. Safe to
    // call more than once.
    void shutdown(bool cancel);

    // --- On the database thread -------------------------------------------------------
    // Closes BuhConnection (nothing when closed) and opens it from line 1 of BuhConnect.ini.
    void openConnection(DbSession& session);
    void closeConnection(DbSession& session);

private:
    void runPosted(const std::function<void(DbSession&)>& work);
    // The main thread's wait in call(), showing the lock-wait notice when one is due.
    void waitForCall(const std::function<bool()>& done);
    void showLockWaitNotice(bool blocking);

    QThread thread_;
    QObject* worker_; // lives on thread_; posted work is delivered to it
    DbSession session_;
    std::atomic<int> pending_{0};
    QMutex handleMutex_;
    sqlite3* sqliteHandle_ = nullptr; // guarded by handleMutex_
    std::atomic<bool> stopped_{false};
    db::LockWait lockWait_;
    LockWaitNotice notice_;
    bool noticeShown_ = false; // main thread
};

} // namespace quillon
