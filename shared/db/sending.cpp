#include "db/sending.h"

#include "db/batch.h"
#include "db/dberror.h"
#include "db/sqlscan.h"

#include <QRegularExpression>

namespace db {

namespace {

// A pointer, not an object: a thread-local object with a destructor would pin the library
// that holds it (Quillet, loaded by a host) in the process until the thread ends.
thread_local SendObserver* observer = nullptr;

// The statement's code, strings and comments blanked, so that no word inside them counts.
QString codeOf(const QString& statement) {
    QString code;
    code.reserve(statement.size());
    scanSql(statement, [&](SqlPiece kind, int from, int to) {
        if (kind == SqlPiece::Code || kind == SqlPiece::QuotedName)
            code += QStringView(statement).mid(from, to - from);
        else
            code += QString(to - from, QLatin1Char(' '));
    });
    return code;
}

} // namespace

Sending sendingOf(const QString& statement) {
    const QString code = codeOf(statement);
    static const QRegularExpression tempTable(
        QStringLiteral("\\b(?:CREATE|DROP)\\s+TABLE\\s+(?:IF\\s+EXISTS\\s+)?(?:#|TempDB\\s*\\.)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression setStatement(QStringLiteral("^\\s*SET\\b"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const bool session = tempTable.match(code).hasMatch() || setStatement.match(code).hasMatch();
    const bool withParameters = !parameterNames(statement).isEmpty();
    if (session && withParameters)
        throw DbError(QStringLiteral("Оператор, создающий или удаляющий временную таблицу, и "
                                     "оператор SET выполняются без параметров: %1")
                          .arg(Batch::firstLine(statement)));
    return withParameters ? Sending::Prepared : Sending::Direct;
}

SendObserver observeSending(SendObserver next) {
    SendObserver previous = observer ? std::move(*observer) : SendObserver();
    delete observer;
    observer = next ? new SendObserver(std::move(next)) : nullptr;
    return previous;
}

void reportSending(const SentStatement& sent) {
    if (observer)
        (*observer)(sent);
}

} // namespace db
