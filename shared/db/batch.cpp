/*
 * Runs the suite's SQL text on a Qt connection. Batch cuts the text at semicolons that scanSql
 * finds in code, keeps only pieces with code, and runs each piece through exec. exec strips
 * comments, lets sendingOf choose direct or prepared sending, and rewrites the text with toSqlite
 * on SQLite. The prepared path also binds ":name" parameters, turning dates and booleans into
 * SQLite's forms. A statement opening with "-- into :name" stores its first value in the parameter
 * map for later statements. Failures are rethrown naming the batch, the 1-based statement number
 * and its first line.
 */
#include "db/batch.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/sending.h"
#include "db/sqlscan.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>

namespace db {

namespace {

// Calls `code` for every stretch outside strings and comments.
template <typename F> void forEachCode(const QString& text, F code) {
    scanSql(text, [&](SqlPiece kind, int from, int to) {
        if (kind == SqlPiece::Code)
            code(from, to);
    });
}

// Qt looks for ":name" in comments too, so comments never reach the driver.
QString withoutComments(const QString& statement) {
    QString out;
    out.reserve(statement.size());
    scanSql(statement, [&](SqlPiece kind, int from, int to) {
        if (kind == SqlPiece::Comment)
            out += QLatin1Char(' ');
        else
            out += QStringView(statement).mid(from, to - from);
    });
    return out.trimmed();
}

QVariant bindable(const QVariant& v, Engine engine) {
    // Other engines get the value unchanged, and so does a null of any type, so a null date stays
    // null instead of becoming text.
    if (engine != Engine::Sqlite || v.isNull())
        return v;
    // SQLite keeps dates as ISO-8601 text, without the "T" that Qt would write.
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight gives the date alone, the same text the QDate case writes;
        // any other time keeps whole seconds only.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        return v.toBool() ? 1 : 0;
    default:
        return v;
    }
}

QString intoTarget(const QString& statement) {
    static const QRegularExpression re(QStringLiteral("^\\s*--\\s*into\\s+:(\\w+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::MultilineOption);
    // Only the comment lines that open the statement may carry the directive.
    for (const QString& line : statement.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        // The first non-blank line that is not a comment ends the search, so a directive placed
        // after code is ignored.
        if (!t.startsWith(QLatin1String("--")))
            break;
        const auto m = re.match(t);
        if (m.hasMatch())
            return m.captured(1);
    }
    return QString();
}

} // namespace

QStringList parameterNames(const QString& statement) {
    // The lookbehind skips a colon after another colon, a word character, "@" or "$", and a name
    // must start with a letter or underscore, so "::int", "a:b" and ":1" give no parameter.
    static const QRegularExpression re(QStringLiteral("(?<![:\\w@$]):([A-Za-z_]\\w*)"));
    QStringList names;
    forEachCode(statement, [&](int from, int to) {
        auto it = re.globalMatch(QStringView(statement).mid(from, to - from));
        while (it.hasNext()) {
            const QString name = it.next().captured(1);
            if (!names.contains(name))
                names << name;
        }
    });
    return names;
}

QSqlQuery prepare(const QSqlDatabase& connection, const QString& statement,
                  const QVariantMap& parameters) {
    const Engine engine = engineOf(connection);
    const QString bare = withoutComments(statement);
    const QString text =
        engine == Engine::Sqlite ? toSqlite(bare, sqliteSchemasOf(connection)) : bare;
    QSqlQuery q(connection);
    q.setForwardOnly(true);
    if (text.isEmpty())
        return q;
    if (!q.prepare(text))
        throw DbError(q.lastError());
    // Names are read from the rewritten text the driver receives, and any name missing from the
    // map throws before execution.
    for (const QString& name : parameterNames(text)) {
        if (!parameters.contains(name))
            throw DbError(QStringLiteral("Не задано значение параметра %1").arg(name));
        q.bindValue(QLatin1Char(':') + name, bindable(parameters.value(name), engine));
    }
    return q;
}

QSqlQuery exec(const QSqlDatabase& connection, const QString& statement,
               const QVariantMap& parameters) {
    // Sent directly or prepared as sendingOf chooses: over ODBC a prepared statement would
    // take its temporary table with it.
    const QString bare = withoutComments(statement);
    const Sending how = sendingOf(bare);
    if (how == Sending::Prepared) {
        QSqlQuery q = prepare(connection, statement, parameters);
        if (q.lastQuery().isEmpty())
            return q;
        reportSending({how, bare, q.lastQuery()});
        if (!q.exec())
            throw DbError(q.lastError());
        return q;
    }
    // This direct path repeats the comment stripping and SQLite rewrite but binds nothing, so the
    // parameters are not used here.
    const QString text =
        engineOf(connection) == Engine::Sqlite ? toSqlite(bare, sqliteSchemasOf(connection)) : bare;
    QSqlQuery q(connection);
    q.setForwardOnly(true);
    if (text.isEmpty())
        return q;
    reportSending({how, bare, text});
    if (!q.exec(text))
        throw DbError(q.lastError());
    return q;
}

Batch::Batch(QString text, QString name) : name_(std::move(name)), statements_(split(text)) {}

QStringList Batch::split(const QString& text) {
    QStringList out;
    int start = 0;
    QList<int> cuts;
    // Every ";" in code is a cut wherever it sits on its line, while one inside a string or
    // comment is not.
    forEachCode(text, [&](int from, int to) {
        for (int i = from; i < to; ++i)
            if (text[i] == QLatin1Char(';'))
                cuts << i;
    });
    for (int cut : cuts) {
        out << text.mid(start, cut - start);
        start = cut + 1;
    }
    // The text after the last cut is always added, so "a;b;" gives "a", "b" and an empty piece
    // that the filter below drops.
    out << text.mid(start);
    // Keep only pieces with something to run: comments alone are dropped.
    QStringList result;
    for (const QString& s : out) {
        bool hasCode = false;
        forEachCode(s, [&](int from, int to) {
            if (!QStringView(s).mid(from, to - from).trimmed().isEmpty())
                hasCode = true;
        });
        if (hasCode)
            result << s.trimmed();
    }
    return result;
}

QString Batch::firstLine(const QString& statement) {
    // Shorter than a line of the log, long enough to tell the statements of a batch apart.
    constexpr int kLength = 60;
    const QString code = withoutComments(statement);
    const qsizetype end = code.indexOf(QLatin1Char('\n'));
    QString line = (end < 0 ? code : code.left(end)).trimmed();
    // " ..." is added when more lines follow or the line is cut at kLength characters, and the cut
    // text is trimmed again so no blank comes before the dots.
    const bool more = end >= 0 || line.size() > kLength;
    if (line.size() > kLength)
        line = line.left(kLength).trimmed();
    return more ? line + QStringLiteral(" ...") : line;
}

QSqlQuery Batch::execAt(const QSqlDatabase& connection, int index,
                        const QVariantMap& parameters) const {
    const QString& statement = statements_[index];
    try {
        return exec(connection, statement, parameters);
    } catch (const DbError& e) {
        throw e.in(name_, index + 1, firstLine(statement));
    }
}

void Batch::run(const QSqlDatabase& connection, QVariantMap& parameters,
                const std::function<void(int, int)>& progress) const {
    // SET NOCOUNT ON is sent outside the numbered statements, so progress counts and error numbers
    // do not include it.
    if (engineOf(connection) == Engine::SqlServer)
        exec(connection, QStringLiteral("SET NOCOUNT ON"));
    const int total = int(statements_.size());
    if (progress)
        progress(0, total);
    for (int i = 0; i < total; ++i) {
        QSqlQuery q = execAt(connection, i, parameters);
        const QString target = intoTarget(statements_[i]);
        // Only the first column of the first row is read, and no row stores a null QVariant, so
        // later statements binding the name still find a value.
        if (!target.isEmpty())
            parameters.insert(target, q.next() ? q.value(0) : QVariant());
        if (progress)
            progress(i + 1, total);
    }
}

void Batch::run(const QSqlDatabase& connection, const QVariantMap& parameters) const {
    // The batch's variables go into a copy that is then dropped, so callers of this overload never
    // see them.
    QVariantMap copy = parameters;
    run(connection, copy);
}

QSqlQuery Batch::runAndSelect(const QSqlDatabase& connection, QVariantMap& parameters) const {
    if (statements_.isEmpty())
        throw DbError(QStringLiteral("Пустой текст запроса"));
    // The head keeps the batch's name and its statements keep their indices, so an error in them
    // reads the same as from the full batch. The last statement is then run by index and returned
    // unread.
    Batch head(QString{}, name_);
    head.statements_ = statements_.mid(0, statements_.size() - 1);
    head.run(connection, parameters);
    return execAt(connection, int(statements_.size()) - 1, parameters);
}

Transaction::Transaction(QSqlDatabase connection) : connection_(std::move(connection)) {
    if (!connection_.transaction())
        throw DbError(serverMessage(connection_.lastError()));
    open_ = true;
}

Transaction::~Transaction() {
    if (open_)
        connection_.rollback();
}

void Transaction::commit() {
    if (!connection_.commit())
        throw DbError(serverMessage(connection_.lastError()));
    // When commit fails, open_ stays true, so the destructor still rolls back.
    open_ = false;
}

} // namespace db
