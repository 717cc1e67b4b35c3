#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

class QSqlError;

namespace db {

// A failure of the database layer; message() is the server's own text (or ours, in Russian,
// for failures found before the server is reached): what the user is shown. A failure inside
// a batch also knows where it happened, for the log and the command line's error output. It
// never carries a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    // A failure the server or driver reported: its text (serverMessage) and its error number.
    explicit DbError(const QSqlError& error);
    // The failure of statement `statement` (counted from 1) of the batch `batch`, whose first
    // line of code is `line`.
    DbError(const QString& message, const QString& batch, int statement, const QString& line);

    QString message() const { return QString::fromStdString(what()); }
    // The server's own error numbers (SQL Server's 2627 for a duplicate key, for instance), as
    // the driver reports them; empty when not known.
    QList<int> errorNumbers() const { return numbers_; }

    const QString& batch() const { return batch_; }
    int statement() const { return statement_; } // 0: not known
    const QString& statementLine() const { return line_; }

    // Where it happened: "qSFVib, оператор 12 (INSERT INTO #tbSver1 ...)"; empty when not
    // known.
    QString context() const;
    // The context and the message: "qSFVib, оператор 12 (INSERT INTO #tbSver1 ...): <message>";
    // the message alone when the context is not known.
    QString detailed() const;

    // The same failure, known to have happened in statement `statement` of `batch`.
    DbError in(const QString& batch, int statement, const QString& line) const;

private:
    QString batch_;
    int statement_ = 0;
    QString line_;
    QList<int> numbers_;
};

// The text of a failure for the log: a DbError's detailed(), any other exception's own text.
QString detailedMessage(const std::exception& error);

// The server's text of a Qt SQL error, or the driver's when the server gave none. A database
// locked by another program is said so first, in the words of busyText().
QString serverMessage(const QSqlError& error);

// Whether a failure is that of a database file locked by another program (SQLite's "database
// is locked" and "database table is locked").
bool isBusy(const QSqlError& error);
// The words for it, for either file: "база данных занята другой программой".
QString busyText();

} // namespace db
