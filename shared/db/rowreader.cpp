/*
 * Reads the rows of one statement forward through one of two sources hidden behind RowReader. On a
 * connection that has an SQLite handle, the statement is rewritten by toSqlite and stepped with
 * the SQLite C API, and each column is filled into a typed Cell that points into the library's
 * memory. On any other engine a QSqlQuery runs the T-SQL as written, and each value is kept as the
 * driver's QVariant. A caller reads columns() once, calls next() until it returns false, and reads
 * cell(i) of the current row between those calls.
 */
#include "db/rowreader.h"

#include "db/batch.h"
#include "db/database.h"
#include "db/dberror.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>
#include <sqlite3.h>

namespace db {

// Text is decoded here from the borrowed bytes and their size. The returned QVariant therefore
// stays valid after next(), while the Cell's utf8 pointer does not. The return after the switch
// covers a type value outside the enum.
QVariant Cell::toVariant() const {
    switch (type) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return integer;
    case Type::Real:
        return real;
    case Type::Text:
        return QString::fromUtf8(utf8, size);
    case Type::Other:
        return other;
    }
    return QVariant();
}

// The shared part of both sources. Each constructor fills columns and sizes cells to the column
// count once. Each next() then overwrites the cells in place for the new row.
class RowReader::Source {
public:
    virtual ~Source() = default;
    virtual bool next() = 0;
    QStringList columns;
    QVector<Cell> cells;
};

namespace {

// Steps a prepared SQLite statement directly, avoiding QVariant conversion for every value of a
// large result. The statement is finalized when the source is destroyed.
class SqliteSource : public RowReader::Source {
public:
    SqliteSource(sqlite3* handle, const QString& statement) : handle_(handle) {
        const QByteArray sql = statement.toUtf8();
        if (sqlite3_prepare_v2(handle_, sql.constData(), int(sql.size()), &stmt_, nullptr) !=
            SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle_)));
        const int count = sqlite3_column_count(stmt_);
        for (int i = 0; i < count; ++i)
            columns << QString::fromUtf8(sqlite3_column_name(stmt_, i));
        // The cell vector keeps this size for the life of the source, so next() can write each
        // cell by index without allocating.
        cells.resize(count);
    }
    ~SqliteSource() override { sqlite3_finalize(stmt_); }

    // Returns false once SQLite reports the end of the rows. Any other code than a row, such as
    // busy or a constraint error, throws DbError with the connection's message.
    bool next() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle_)));
        // Only the fields that match the new type are written. Values left over from an earlier
        // row stay in the other fields, so a reader must go by type alone.
        for (int i = 0; i < cells.size(); ++i) {
            Cell& c = cells[i];
            switch (sqlite3_column_type(stmt_, i)) {
            case SQLITE_INTEGER:
                c.type = Cell::Type::Integer;
                c.integer = sqlite3_column_int64(stmt_, i);
                break;
            case SQLITE_FLOAT:
                c.type = Cell::Type::Real;
                c.real = sqlite3_column_double(stmt_, i);
                break;
            case SQLITE_NULL:
                c.type = Cell::Type::Null;
                break;
            // Text and blob columns both land here and are read as text bytes.
            default:
                c.type = Cell::Type::Text;
                // These bytes belong to SQLite and stay valid only until the next step or until
                // the statement is finalized. The size is read after the text so that it counts
                // the UTF-8 form.
                c.utf8 = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
                c.size = sqlite3_column_bytes(stmt_, i);
                break;
            }
        }
        return true;
    }

private:
    sqlite3* handle_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The path for other engines: QSqlQuery reads the rows, and every non-null value is kept whole in
// the cell's other field.
class QuerySource : public RowReader::Source {
public:
    QuerySource(const QSqlDatabase& connection, const QString& statement)
        : query_(exec(connection, statement)) {
        const QSqlRecord record = query_.record();
        for (int i = 0; i < record.count(); ++i)
            columns << record.fieldName(i);
        cells.resize(record.count());
    }

    bool next() override {
        if (!query_.next())
            return false;
        for (int i = 0; i < cells.size(); ++i) {
            Cell& c = cells[i];
            // A null QVariant from the driver becomes Type::Null, so callers test for NULL the
            // same way on both engines.
            c.other = query_.value(i);
            c.type = c.other.isNull() ? Cell::Type::Null : Cell::Type::Other;
        }
        return true;
    }

private:
    QSqlQuery query_;
};

} // namespace

// A non-null SQLite handle chooses the direct path. The statement is translated with this
// connection's schema names. Every other engine receives the T-SQL unchanged.
RowReader::RowReader(const QSqlDatabase& connection, const QString& statement) {
    if (sqlite3* handle = sqliteHandle(connection)) {
        source_ = std::make_unique<SqliteSource>(handle,
                                                 toSqlite(statement, sqliteSchemasOf(connection)));
        return;
    }
    source_ = std::make_unique<QuerySource>(connection, statement);
}

RowReader::~RowReader() = default;

const QStringList& RowReader::columns() const {
    return source_->columns;
}

bool RowReader::next() {
    return source_->next();
}

// No bounds check is made here. The column must lie within columns(), and next() must last have
// returned true.
const Cell& RowReader::cell(int column) const {
    return source_->cells[column];
}

} // namespace db
