/*
 * Helpers of the posting-date step. Count queries tell whether the posting directory has rows and
 * whether a month is closed. The date is converted to and from its dd.MM.yyyy text, and markClass
 * ticks or unticks one class with a single statement.
 */
#include "portal/postingdate.h"

#include "portal/portalsql.h"

#include "db/batch.h"

#include <QSqlQuery>

namespace quillon {

namespace {

qint64 count(const QSqlDatabase& connection, const QString& name, const QVariantMap& values = {}) {
    QSqlQuery q = db::exec(connection, portalSqlText(name), values);
    // The first column of the first row, or 0 when no row comes back; callers only compare it with
    // zero.
    return q.next() ? q.value(0).toLongLong() : 0;
}

QString dateForm() {
    return QStringLiteral("dd.MM.yyyy");
}

} // namespace

bool postingDirectoryFilled(const QSqlDatabase& connection) {
    return count(connection, QStringLiteral("qIsProv")) > 0;
}

bool monthClosed(const QSqlDatabase& connection, const QDate& day) {
    return count(connection, QStringLiteral("qIsClosed"),
                 {{QStringLiteral("mm"), day.month()}, {QStringLiteral("yy"), day.year()}}) > 0;
}

QString closedPeriodMessage() {
    return QStringLiteral("     Период закрыт!\n\r  Добавление проводок невозможно!");
}

QString postingDateText(const QDate& day) {
    return day.toString(dateForm());
}

QDate postingDateOf(const QString& text) {
    // The same form is used both ways; text such as "2025-03-20" or an empty string gives an
    // invalid QDate.
    return QDate::fromString(text, dateForm());
}

void markClass(const QSqlDatabase& connection, ResultFilter filter, bool checked) {
    // All has no class of its own; below, any filter other than Matches is taken as the
    // differences.
    if (filter == ResultFilter::All)
        return;
    const QString name = filter == ResultFilter::Matches ? QStringLiteral("qMarkMatches")
                                                         : QStringLiteral("qMarkDifferences");
    db::exec(connection, portalSqlText(name), {{QStringLiteral("Ch"), checked ? 1 : 0}});
}

} // namespace quillon
