#pragma once

#include "db/connectionstring.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

namespace db {

// A batch of statements of the suite's T-SQL subset, run in order on one connection.
//
// Statements are separated by ";" at the end of a line (outside strings and comments).
// Parameters are written ":name" and bound by name from the batch's parameter map; a
// statement whose first line is the comment "-- into :name" is a scalar query whose first
// column of the first row (or null) becomes the parameter `name` for the statements after it:
// the batch's variables.
//
// Dates are bound as dates (QDate / QDateTime values). On SQL Server the batch begins with
// SET NOCOUNT ON. The first failing statement stops the batch; DbError carries the server's
// message and where it failed: the batch's name, the statement's number and its first line.
// Statements already run keep their effect (no transaction is implied). Named batches of the
// programs come from sqlBatch (sqltexts.h).
class Batch {
public:
    explicit Batch(QString text, QString name = {});

    const QString& name() const { return name_; }
    const QStringList& statements() const { return statements_; }

    // Runs every statement; parameters gains the batch's variables. `progress` is told
    // (0, total) before the first statement and (done, total) after each one.
    void run(const QSqlDatabase& connection, QVariantMap& parameters,
             const std::function<void(int done, int total)>& progress = {}) const;
    void run(const QSqlDatabase& connection, const QVariantMap& parameters = {}) const;

    // Runs the batch and then keeps the last statement as an open forward query, for batches
    // that end in a SELECT whose rows the caller reads.
    QSqlQuery runAndSelect(const QSqlDatabase& connection, QVariantMap& parameters) const;

    static QStringList split(const QString& text);

    // The first line of code of a statement (comments skipped), shortened and ended by "..."
    // when more follows: how errors and reports name the statement.
    static QString firstLine(const QString& statement);

private:
    // Runs statement `index`; a failure names the batch and the statement.
    QSqlQuery execAt(const QSqlDatabase& connection, int index,
                     const QVariantMap& parameters) const;

    QString name_;
    QStringList statements_;
};

// Prepares one statement of the subset for the connection's engine and binds the parameters
// it names. Throws DbError (the server's message) when preparing fails.
QSqlQuery prepare(const QSqlDatabase& connection, const QString& statement,
                  const QVariantMap& parameters);

// Runs one statement, sent directly or prepared as sendingOf (sending.h) chooses; throws
// DbError with the server's message on failure.
QSqlQuery exec(const QSqlDatabase& connection, const QString& statement,
               const QVariantMap& parameters = {});

// Names of the ":name" parameters a statement uses, in order of first use.
QStringList parameterNames(const QString& statement);

// One transaction on the connection: committed by commit(), rolled back otherwise.
class Transaction {
public:
    explicit Transaction(QSqlDatabase connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    QSqlDatabase connection_;
    bool open_ = false;
};

} // namespace db
