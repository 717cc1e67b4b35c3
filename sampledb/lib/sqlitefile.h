#pragma once

#include <QString>
#include <initializer_list>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace sampledb {

// A value bound to a prepared statement: null, integer, real (money), or text.
class Value {
public:
    enum class Kind { Null, Integer, Real, Text };
    Value(std::nullptr_t) {}
    Value(int v) : kind(Kind::Integer), integer(v) {}
    Value(long long v) : kind(Kind::Integer), integer(v) {}
    Value(double v) : kind(Kind::Real), real(v) {}
    Value(QString v) : kind(Kind::Text), text(std::move(v)) {}
    // An optional key: 0 stands for none.
    static Value orNull(long long v) { return v ? Value(v) : Value(nullptr); }

    Kind kind = Kind::Null;
    long long integer = 0;
    double real = 0;
    QString text;
};

// One SQLite database file opened for writing, with the suite's functions and collation
// registered (the schema's text columns need the collation). Throws sampledb::Error.
class SqliteFile {
public:
    explicit SqliteFile(const QString& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    sqlite3* handle() const { return handle_; }
    // Runs one or several statements without parameters.
    void exec(const QString& sql);

private:
    sqlite3* handle_ = nullptr;
    QString path_;
};

// A prepared statement run many times with new values.
class Statement {
public:
    Statement(SqliteFile& file, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1, ?2, ... in order, runs the statement and resets it.
    void run(std::initializer_list<Value> values);
    long long lastInsertId() const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace sampledb
