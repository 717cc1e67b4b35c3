#include "db/lockwait.h"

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

LockWait::LockWait(int limitMs) : limitMs_(limitMs) {}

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
        started_ = t;
        noticed_ = false;
    }
    lastRetry_ = t;
    if (cancelled_ || t - started_ >= limitMs_) {
        gaveUp_ = gaveUp_ || cancelled_;
        lastRetry_ = 0;
        return false;
    }
    if (!noticed_ && t - started_ >= kNoticeAfterMs) {
        noticed_ = true;
        if (longWait_)
            longWait_();
    }
    sqlite3_sleep(kSleepMs);
    return true;
}

bool LockWait::isWaiting() const {
    const qint64 last = lastRetry_;
    return last != 0 && now() - last < kQuietMs;
}

qint64 LockWait::waitedMs() const {
    return isWaiting() ? now() - started_ : 0;
}

void LockWait::rearm() {
    cancelled_ = false;
    gaveUp_ = false;
}

} // namespace db
