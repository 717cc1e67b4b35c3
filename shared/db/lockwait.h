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
    void setLimit(int milliseconds) { m_limitMs = milliseconds; }

    // From any thread: a statement waits for a locked file now, and for how long so far.
    bool isWaiting() const;
    qint64 waitedMs() const;

    // From any thread: the wait going on, and every later one, gives up at once, until
    // rearm(). wasCancelled(): a wait gave up so since the last rearm().
    void cancel() { m_cancelled = true; }
    void rearm();
    bool isCancelled() const { return m_cancelled; }
    bool wasCancelled() const { return m_gaveUp; }

    // Called on the connection's thread once per wait, when it has lasted kNoticeAfterMs.
    void setLongWaitStarted(std::function<void()> callback) { m_longWait = std::move(callback); }

private:
    static int retry(void* self, int count);
    bool retry(int count);

    std::atomic<int> m_limitMs;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_gaveUp{false};
    std::atomic<qint64> m_started{0};   // when the present wait began (monotonic ms)
    std::atomic<qint64> m_lastRetry{0}; // when SQLite last found the file locked
    bool m_noticed = false;             // the connection's thread only
    std::function<void()> m_longWait;
};

} // namespace db
