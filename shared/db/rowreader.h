#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace db {

// One value of the current row. On SQLite it is what the library holds, read without
// copies (texts as UTF-8 bytes valid until the next row); other engines give the driver's
// value as `other`.
struct Cell {
    enum class Type { Null, Integer, Real, Text, Other };
    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    const char* utf8 = nullptr;
    int size = 0;
    QVariant other;

    // The value as Qt's drivers give it (qint64, double, QString or null).
    QVariant toVariant() const;
};

// Runs a query without parameters and reads its rows forward, for large results: on SQLite
// straight from the library, elsewhere through QSqlQuery. Throws DbError with the server's
// message when the query fails.
class RowReader {
public:
    RowReader(const QSqlDatabase& connection, const QString& statement);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    const QStringList& columns() const;
    bool next();
    const Cell& cell(int column) const;

    class Source;

private:
    std::unique_ptr<Source> source_;
};

} // namespace db
