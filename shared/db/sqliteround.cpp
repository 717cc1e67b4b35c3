#include "db/sqliteround.h"

#include "db/dberror.h"

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <cmath>
#include <sqlite3.h>

namespace db {

namespace {

// SQLite rounds by printing the value with the asked decimals, half away from zero, and
// reading the text back as the nearest double. A value well away from a half kopeck prints as
// its nearest whole number of kopecks, and the nearest double to that number of kopecks is the
// quotient below (division rounds to nearest); values near the half, large values and other
// digit counts are left to SQLite itself.
constexpr double kQuickLimit = 1e9;  // |value * 100| stays far below 2^53
constexpr double kHalfMargin = 1e-4; // far above the errors of value * 100 below the limit

class PrivateConnection {
public:
    PrivateConnection() {
        if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY,
                            nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "SELECT round(?1, ?2)", -1, &round_, nullptr) != SQLITE_OK)
            throw DbError(QStringLiteral("Не удалось подготовить округление SQLite"));
    }
    ~PrivateConnection() {
        sqlite3_finalize(round_);
        sqlite3_close(db_);
    }
    PrivateConnection(const PrivateConnection&) = delete;
    PrivateConnection& operator=(const PrivateConnection&) = delete;

    double round(double value, int digits) {
        sqlite3_bind_double(round_, 1, value);
        sqlite3_bind_int(round_, 2, digits);
        sqlite3_step(round_);
        const double r = sqlite3_column_double(round_, 0);
        sqlite3_reset(round_);
        return r;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* round_ = nullptr;
};

void fnRound(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    const int digits = sqlite3_value_int(argv[1]);
    const double value = sqlite3_value_double(argv[0]);
    double rounded = 0;
    if (digits != 2 || !quickRound2(value, rounded)) {
        try {
            rounded = builtinRound(value, digits);
        } catch (const DbError& e) {
            sqlite3_result_error(ctx, e.message().toUtf8().constData(), -1);
            return;
        }
    }
    sqlite3_result_double(ctx, rounded);
}

} // namespace

bool quickRound2(double value, double& rounded) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < kQuickLimit))
        return false;
    const double cents = magnitude * 100.0;
    const double whole = std::floor(cents);
    const double fraction = cents - whole;
    if (std::fabs(fraction - 0.5) < kHalfMargin)
        return false;
    const long long kopecks = static_cast<long long>(whole) + (fraction > 0.5 ? 1 : 0);
    // Printed "-0.00" reads back as a negative zero, as SQLite gives it.
    const double unsignedResult = kopecks == 0 ? 0.0 : static_cast<double>(kopecks) / 100.0;
    rounded = value < 0 ? -unsignedResult : unsignedResult;
    return true;
}

double builtinRound(double value, int digits) {
    // One private connection for the process, not one per thread: a thread-local object with a
    // destructor would pin the library that holds it (Quillet, loaded by a host) in the process
    // until the thread ends. It is asked only where the quick rounding cannot tell.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static PrivateConnection connection;
    return connection.round(value, digits);
}

void registerRoundFunction(sqlite3* h) {
    if (sqlite3_create_function(h, "round", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnRound,
                                nullptr, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Не удалось зарегистрировать функцию round: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(h))));
}

} // namespace db
