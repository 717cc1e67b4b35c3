#include "db/accountingfunctions.h"

#include "db/dberror.h"

#include <QHash>
#include <QVarLengthArray>
#include <sqlite3.h>
#include <utility>

namespace db {

namespace accounting {

QString checkNumber(const QString& number) {
    QString key;
    key.reserve(number.size());
    for (const QChar c : number) {
        if (c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char(',') || c == QChar(0x2116))
            continue;
        key += c;
    }
    return key;
}

QString accountCode(int kodSchet, int kodSubSchet) {
    return QStringLiteral("%1%2")
        .arg(kodSchet, 2, 10, QLatin1Char('0'))
        .arg(kodSubSchet, 2, 10, QLatin1Char('0'));
}

QString accountLabel(int kodSchet, int kodSubSchet) {
    return QStringLiteral("%1.%2").arg(kodSchet, 2, 10, QLatin1Char('0')).arg(kodSubSchet);
}

} // namespace accounting

namespace {

QString textOf(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                             sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// One lookup on the calling connection. The statement is prepared per call: a statement kept
// between calls would stop the connection from closing.
class Lookup {
public:
    Lookup(sqlite3_context* ctx, const char* sql) : ctx_(ctx), db_(sqlite3_context_db_handle(ctx)) {
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt_, nullptr) != SQLITE_OK)
            fail();
    }
    ~Lookup() { sqlite3_finalize(stmt_); }
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    bool ok() const { return stmt_ != nullptr && !failed_; }
    void bind(int i, sqlite3_int64 v) { sqlite3_bind_int64(stmt_, i, v); }
    void bind(int i, const QByteArray& text) {
        sqlite3_bind_text(stmt_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // Steps to the first row; false when there is none or the step failed (then the error is
    // already the function's result).
    bool row() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }
    sqlite3_stmt* statement() const { return stmt_; }

private:
    void fail() {
        failed_ = true;
        sqlite3_result_error(ctx_, sqlite3_errmsg(db_), -1);
    }
    sqlite3_context* ctx_;
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool failed_ = false;
};

void fnCheckNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // An ASCII number (the usual case) is cleaned byte by byte, without decoding it.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    QVarLengthArray<char, 64> key;
    for (int i = 0; i < n; ++i) {
        const char c = p[i];
        if (static_cast<unsigned char>(c) >= 0x80)
            return resultText(ctx, accounting::checkNumber(textOf(argv[0])));
        if (c == ' ' || (c >= '\t' && c <= '\r') || c == '.' || c == ',')
            continue;
        key.append(c);
    }
    sqlite3_result_text(ctx, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

// The chart of accounts as the two formatting functions read it, kept per connection: a
// lookup per row would prepare a statement per row. The copy is read again whenever the
// connection has finished a change since (of any table; statements that change nothing keep
// it) or another connection has changed one of the database files. Within an explicit
// transaction each call reads the table.
class Chart {
public:
    // The account's code and sub-account; false when the id is unknown or the chart cannot be
    // read (then the error is already the function's result).
    bool find(sqlite3_context* ctx, sqlite3_int64 id, int& kod, int& sub) {
        sqlite3* db = sqlite3_context_db_handle(ctx);
        // Inside an explicit transaction a rollback could undo what the copy holds, and no
        // stamp tells that: read the account itself.
        if (!sqlite3_get_autocommit(db))
            return findInTable(ctx, id, kod, sub);
        const QVarLengthArray<sqlite3_int64, 8> stamp = stampOf(db);
        if (!loaded_ || stamp != stamp_) {
            loaded_ = false;
            accounts_.clear();
            Lookup q(ctx, "SELECT idSchetSubSchet, kodSchet, kodSubSchet FROM tbSprSchet");
            if (!q.ok())
                return false;
            while (q.row())
                accounts_.insert(
                    sqlite3_column_int64(q.statement(), 0),
                    {sqlite3_column_int(q.statement(), 1), sqlite3_column_int(q.statement(), 2)});
            if (!q.ok())
                return false;
            stamp_ = stamp;
            loaded_ = true;
        }
        const auto it = accounts_.constFind(id);
        if (it == accounts_.cend()) {
            sqlite3_result_null(ctx);
            return false;
        }
        kod = it->first;
        sub = it->second;
        return true;
    }

private:
    static bool findInTable(sqlite3_context* ctx, sqlite3_int64 id, int& kod, int& sub) {
        Lookup q(ctx, "SELECT kodSchet, kodSubSchet FROM tbSprSchet WHERE idSchetSubSchet = ?1");
        if (!q.ok())
            return false;
        q.bind(1, id);
        if (!q.row()) {
            if (q.ok())
                sqlite3_result_null(ctx);
            return false;
        }
        kod = sqlite3_column_int(q.statement(), 0);
        sub = sqlite3_column_int(q.statement(), 1);
        return true;
    }

    // Changes finished on this connection, and the data version of every database file.
    static QVarLengthArray<sqlite3_int64, 8> stampOf(sqlite3* db) {
        QVarLengthArray<sqlite3_int64, 8> stamp{sqlite3_total_changes64(db)};
        for (int i = 0;; ++i) {
            const char* name = sqlite3_db_name(db, i);
            if (!name)
                break;
            unsigned int version = 0;
            sqlite3_file_control(db, name, SQLITE_FCNTL_DATA_VERSION, &version);
            stamp.push_back(version);
        }
        return stamp;
    }

    bool loaded_ = false;
    QVarLengthArray<sqlite3_int64, 8> stamp_;
    QHash<sqlite3_int64, std::pair<int, int>> accounts_;
};

template <QString (*format)(int, int)>
void fnAccount(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    int kod = 0, sub = 0;
    auto* chart = static_cast<Chart*>(sqlite3_user_data(ctx));
    if (chart->find(ctx, sqlite3_value_int64(argv[0]), kod, sub))
        resultText(ctx, format(kod, sub));
}

// Kinds of analytics (tbSprSchet.SchetPriz) and the name of an analytic of each kind.
const char* analyticNameQuery(int schetPriz) {
    switch (schetPriz) {
    case 2:
    case 9:
        return "SELECT PR.namePredpr || ' - ' || APB.RSchet FROM tbSprAPrizBank APB"
               " INNER JOIN tbPredpr PR ON APB.idBank = PR.idPredpr"
               " WHERE APB.idSchetSubSchet = ?1 AND CAST(APB.idPrizBank AS TEXT) = ?2"
               " ORDER BY APB.idPrizBank";
    case 3:
    case 10:
        return "SELECT rtrim(APK.TabN) || ', ' || SW.fio FROM tbSprAPrizKassa APK"
               " INNER JOIN Spr_Works SW ON rtrim(APK.TabN) = rtrim(SW.TabN)"
               " WHERE APK.idSchetSubSchet = ?1"
               " AND rtrim(APK.TabN) = ?2 COLLATE SQL_Latin1_General_CP1251_CI_AS"
               " ORDER BY APK.idPrizKassa";
    case 4:
    case 5:
        return "SELECT CASE ifnull(APS.kodAPrizSchet, '') WHEN '' THEN ifnull(SW.fio, '!нет ФИО!')"
               " ELSE rtrim(APS.nameAPrizSchet) || ', ' || ifnull(CAST(NDS.NDS AS TEXT),"
               " '!нет ставки!') END"
               " FROM tbSprAprizSchet APS"
               " LEFT OUTER JOIN tbSprNDS NDS ON NDS.idNds = APS.idNDS"
               " LEFT OUTER JOIN Spr_Works SW ON rtrim(SW.TabN) = rtrim(APS.TabN)"
               " WHERE APS.idSchetSubSchet = ?1"
               " AND CASE ifnull(APS.kodAPrizSchet, '') WHEN '' THEN rtrim(APS.TabN)"
               " ELSE rtrim(APS.kodAPrizSchet) END = ?2 COLLATE SQL_Latin1_General_CP1251_CI_AS"
               " ORDER BY APS.idAPrizSchet";
    default:
        return nullptr;
    }
}

void fnAuName(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QString code = textOf(argv[1]);
    while (!code.isEmpty() && code.back() == QLatin1Char(' '))
        code.chop(1);
    if (code.isEmpty())
        return sqlite3_result_null(ctx);
    const sqlite3_int64 account = sqlite3_value_int64(argv[0]);

    int schetPriz = 0;
    {
        Lookup kind(ctx, "SELECT SchetPriz FROM tbSprSchet WHERE idSchetSubSchet = ?1");
        if (!kind.ok())
            return;
        kind.bind(1, account);
        if (!kind.row())
            return kind.ok() ? sqlite3_result_null(ctx) : void();
        schetPriz = sqlite3_column_int(kind.statement(), 0);
    }
    const char* sql = analyticNameQuery(schetPriz);
    if (!sql)
        return sqlite3_result_null(ctx);
    Lookup name(ctx, sql);
    if (!name.ok())
        return;
    name.bind(1, account);
    name.bind(2, code.toUtf8());
    if (!name.row())
        return name.ok() ? sqlite3_result_null(ctx) : void();
    if (sqlite3_column_type(name.statement(), 0) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_text(ctx,
                        reinterpret_cast<const char*>(sqlite3_column_text(name.statement(), 0)),
                        sqlite3_column_bytes(name.statement(), 0), SQLITE_TRANSIENT);
}

void add(sqlite3* h, const char* name, int argc, void (*fn)(sqlite3_context*, int, sqlite3_value**),
         bool deterministic) {
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function(h, name, argc, flags, nullptr, fn, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Не удалось зарегистрировать функцию %1: %2")
                          .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(h))));
}

// Each function keeps its own copy of the chart, freed with the connection.
void addWithChart(sqlite3* h, const char* name,
                  void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    auto* chart = new Chart;
    if (sqlite3_create_function_v2(h, name, 1, SQLITE_UTF8, chart, fn, nullptr, nullptr,
                                   [](void* p) { delete static_cast<Chart*>(p); }) != SQLITE_OK)
        throw DbError(QStringLiteral("Не удалось зарегистрировать функцию %1: %2")
                          .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(h))));
}

} // namespace

void registerAccountingFunctions(sqlite3* handle) {
    add(handle, "f_CheckNumber", 1, fnCheckNumber, true);
    // The lookups read tables that a statement may be changing: never folded into constants.
    addWithChart(handle, "mrfGetKodSS", fnAccount<accounting::accountCode>);
    addWithChart(handle, "GetSchetLabel", fnAccount<accounting::accountLabel>);
    add(handle, "GetAUName", 2, fnAuName, false);
}

} // namespace db
