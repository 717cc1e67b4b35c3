#include "lockwait.h"

#include <QDeadlineTimer>

#include <sqlite3.h>

namespace db {

namespace {

// A short sleep between tries keeps a cancel prompt; SQLite tries again after each.
constexpr int kSleepMs = 20;
// A wait is over when SQLite has not found the file locked for this long.
constexpr qint64 kQuietMs = 10 * kSleepMs;

qint64 now() {
    return QDeadlineTimer::current().deadline();
}

} // namespace

LockWait::LockWait(int limitMs) : m_limitMs(limitMs) {}

void LockWait::install(sqlite3* handle) {
    if (handle)
        sqlite3_busy_handler(handle, &LockWait::retry, this);
}

int LockWait::retry(void* self, int count) {
    return static_cast<LockWait*>(self)->retry(count) ? 1 : 0;
}

bool LockWait::retry(int count) {
    const qint64 t = now();
    if (count == 0) {
        m_started = t;
        m_noticed = false;
    }
    m_lastRetry = t;
    if (m_cancelled || t - m_started >= m_limitMs) {
        m_gaveUp = m_gaveUp || m_cancelled;
        m_lastRetry = 0;
        return false;
    }
    if (!m_noticed && t - m_started >= kNoticeAfterMs) {
        m_noticed = true;
        if (m_longWait)
            m_longWait();
    }
    sqlite3_sleep(kSleepMs);
    return true;
}

bool LockWait::isWaiting() const {
    const qint64 last = m_lastRetry;
    return last != 0 && now() - last < kQuietMs;
}

qint64 LockWait::waitedMs() const {
    return isWaiting() ? now() - m_started : 0;
}

void LockWait::rearm() {
    m_cancelled = false;
    m_gaveUp = false;
}

} // namespace db
