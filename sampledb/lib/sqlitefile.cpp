/*
 * Thin wrappers over the SQLite C API. SqliteFile owns one connection with the suite's SQL
 * functions registered and runs parameterless scripts. Its handle goes to Statement, which
 * prepares one statement once and then binds, steps and resets it on each run. Every failure
 * becomes a sampledb::Error carrying SQLite's message.
 */
#include "lib/sqlitefile.h"

#include "lib/sampledb.h"

#include "db/sqlitefunctions.h"

#include <sqlite3.h>

namespace sampledb {

namespace {

QString message(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

SqliteFile::SqliteFile(const QString& path) : path_(path) {
    const QByteArray name = path.toUtf8();
    // sqlite3_open_v2 can hand back a handle even when it fails; the message is read from it
    // before it is closed.
    if (sqlite3_open_v2(name.constData(), &handle_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString text = handle_ ? message(handle_) : QString();
        sqlite3_close(handle_);
        handle_ = nullptr;
        throw Error(QStringLiteral("Не удалось создать файл базы данных %1: %2").arg(path, text));
    }
    // A constructor that throws never runs the destructor, so the handle is closed here before the
    // exception goes on.
    try {
        db::registerSqliteFunctions(handle_);
    } catch (...) {
        sqlite3_close(handle_);
        handle_ = nullptr;
        throw;
    }
}

SqliteFile::~SqliteFile() {
    sqlite3_close(handle_);
}

void SqliteFile::exec(const QString& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle_, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString text = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        throw Error(QStringLiteral("Ошибка базы данных %1: %2").arg(path_, text));
    }
}

Statement::Statement(SqliteFile& file, const char* sql) : db_(file.handle()) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
        throw Error(QStringLiteral("Ошибка подготовки запроса: %1").arg(message(db_)));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::run(std::initializer_list<Value> values) {
    int i = 1;
    for (const Value& v : values) {
        switch (v.kind) {
        case Value::Kind::Integer:
            sqlite3_bind_int64(stmt_, i, v.integer);
            break;
        case Value::Kind::Real:
            sqlite3_bind_double(stmt_, i, v.real);
            break;
        case Value::Kind::Text: {
            const QByteArray text = v.text.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, because the byte array dies at the end
            // of this case.
            sqlite3_bind_text(stmt_, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        case Value::Kind::Null:
            sqlite3_bind_null(stmt_, i);
            break;
        }
        ++i;
    }
    const int rc = sqlite3_step(stmt_);
    // Reset and cleared bindings come before the result check, so the statement can run again even
    // after a failed row.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    // SQLITE_ROW is accepted: a statement that yields rows is stepped only to its first row.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Error(QStringLiteral("Ошибка записи в базу данных: %1").arg(message(db_)));
}

long long Statement::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

} // namespace sampledb
