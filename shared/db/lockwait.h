#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>

struct sqlite3;

namespace db {

// How an SQLite connection waits for a database file that another program holds locked.
// SQLite calls the wait on the connection's thread each time it finds the file locked; the
// wait sleeps a moment and lets SQLite try again, until the file is free, the wait is
// cancelled or the limit has passed, whereupon the statement fails as busy. Other threads
// see whether a statement is waiting, and may cancel the wait.
class LockWait {
public:
    static constexpr int kDefaultLimitMs = 30000;
    // How long a wait lasts before it is worth telling the user (longWaitStarted).
    static constexpr int kNoticeAfterMs = 300;

    explicit LockWait(int limitMs = kDefaultLimitMs);
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

    // Makes this the wait of a connection (in place of SQLite's busy timeout). The wait
    // must outlive the connection's use.
    void install(sqlite3* handle);

    // The longest a statement waits; from any thread.
    void setLimit(int milliseconds) { limitMs_ = milliseconds; }

    // From any thread: a statement waits for a locked file now, and for how long so far.
    bool isWaiting() const;
    qint64 waitedMs() const;

    // From any thread: the wait going on, and every later one, gives up at once, until
    // rearm(). wasCancelled(): a wait gave up so since the last rearm().
    void cancel() { cancelled_ = true; }
    void rearm();
    bool isCancelled() const { return cancelled_; }
    bool wasCancelled() const { return gaveUp_; }

    // Called on the connection's thread once per wait, when it has lasted kNoticeAfterMs.
    void setLongWaitStarted(std::function<void()> callback) { longWait_ = std::move(callback); }

private:
    static int retry(void* self, int count);
    bool retry(int count);

    std::atomic<int> limitMs_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> gaveUp_{false};
    std::atomic<qint64> started_{0};   // when the present wait began (monotonic ms)
    std::atomic<qint64> lastRetry_{0}; // when SQLite last found the file locked
    bool noticed_ = false;             // the connection's thread only
    std::function<void()> longWait_;
};

} // namespace db
