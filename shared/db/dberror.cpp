/*
 * Builds and reads the database layer's failures. A DbError holds a message and optionally where
 * in a batch it failed, plus any error numbers taken from the driver's code; in() copies a failure
 * into a located one, and context() and detailed() turn the location into text. serverMessage()
 * picks the server's text over the driver's and puts busyText() first when isBusy() sees SQLite's
 * codes.
 */
#include "db/dberror.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

namespace db {

DbError::DbError(const QString& message, const QString& batch, int statement, const QString& line)
    : std::runtime_error(message.toStdString()), batch_(batch), statement_(statement), line_(line) {
}

DbError::DbError(const QSqlError& error) : std::runtime_error(serverMessage(error).toStdString()) {
    // ODBC drivers may report several diagnostics in one code text.
    static const QRegularExpression number(QStringLiteral("\\d+"));
    // Each run of digits becomes one number: a code "2627 3621" gives [2627, 3621].
    auto it = number.globalMatch(error.nativeErrorCode());
    while (it.hasNext())
        numbers_ << it.next().captured().toInt();
}

DbError DbError::in(const QString& batch, int statement, const QString& line) const {
    // The located constructor leaves numbers_ empty, so they are copied here; otherwise a located
    // failure would lose errorNumbers().
    DbError located(message(), batch, statement, line);
    located.numbers_ = numbers_;
    return located;
}

QString DbError::context() const {
    QStringList parts;
    if (!batch_.isEmpty())
        parts << batch_;
    if (statement_ > 0)
        parts << QStringLiteral("оператор %1").arg(statement_);
    QString text = parts.join(QStringLiteral(", "));
    // Batch "q" with statement 0 and line "X" gives "q (X)"; with no batch and no statement,
    // "(X)".
    if (!line_.isEmpty())
        text += (text.isEmpty() ? QStringLiteral("(%1)") : QStringLiteral(" (%1)")).arg(line_);
    return text;
}

QString DbError::detailed() const {
    const QString where = context();
    return where.isEmpty() ? message() : where + QStringLiteral(": ") + message();
}

QString detailedMessage(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const DbError*>(&error))
        return dbError->detailed();
    return QString::fromUtf8(error.what());
}

QString serverMessage(const QSqlError& error) {
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    if (isBusy(error))
        text = busyText() + QStringLiteral(": ") + text;
    return text;
}

bool isBusy(const QSqlError& error) {
    if (error.type() == QSqlError::NoError)
        return false;
    // SQLite's result codes 5 (busy) and 6 (locked), as Qt's driver reports them.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}

QString busyText() {
    return QStringLiteral("база данных занята другой программой");
}

} // namespace db
