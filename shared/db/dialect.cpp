#include "db/dialect.h"

#include "db/sqlscan.h"
#include "db/tsqlcast.h"

#include <QList>
#include <QRegularExpression>

namespace db {

namespace {

using RO = QRegularExpression;
constexpr auto CI = QRegularExpression::CaseInsensitiveOption;

// Literals, comments and quoted names are taken out before the rewrite and put back after it,
// so that a rule never changes what a string says. Strings become \x01n\x02, the rest \x03n\x04.
struct Masked {
    QString code;
    QStringList pieces;
};

Masked mask(const QString& text) {
    Masked m;
    scanSql(text, [&](SqlPiece kind, int from, int to) {
        if (kind == SqlPiece::Code) {
            m.code += QStringView(text).mid(from, to - from);
            return;
        }
        const bool isString = kind == SqlPiece::String;
        m.code += QChar(isString ? 1 : 3);
        m.code += QString::number(m.pieces.size());
        m.code += QChar(isString ? 2 : 4);
        m.pieces << text.mid(from, to - from);
    });
    return m;
}

QString unmask(const QString& code, const QStringList& pieces) {
    static const RO marker(QStringLiteral("[\\x01\\x03](\\d+)[\\x02\\x04]"));
    QString out;
    qsizetype last = 0;
    auto it = marker.globalMatch(code);
    while (it.hasNext()) {
        const auto match = it.next();
        out += code.mid(last, match.capturedStart() - last);
        out += pieces.at(match.captured(1).toInt());
        last = match.capturedEnd();
    }
    out += code.mid(last);
    return out;
}

struct Rule {
    RO pattern;
    QString replacement;
};

} // namespace

QString toSqlite(const QString& tsql, const SqliteSchemas& schemas) {
    Masked m = mask(tsql);
    QString& s = m.code;

    // Session settings of the server have no meaning here.
    static const RO sessionSet(
        QStringLiteral("\\bSET\\s+(NOCOUNT|DATEFORMAT|ANSI_\\w+|ARITHABORT|XACT_ABORT|"
                       "LOCK_TIMEOUT|QUOTED_IDENTIFIER|CONCAT_NULL_YIELDS_NULL)\\b[^;\\n]*;?"),
        CI);
    s.remove(sessionSet);

    const QString buh = schemas.buh + QLatin1Char('.');
    const QString mdb = schemas.mainDataBase + QLatin1Char('.');
    static const RO mainDb(QStringLiteral("\\bMainDataBase\\s*\\.\\s*(?:dbo)?\\s*\\.\\s*"), CI);
    static const RO buhDb(QStringLiteral("\\bbuh\\s*\\.\\s*(?:dbo)?\\s*\\.\\s*"), CI);
    s.replace(mainDb, mdb);
    s.replace(buhDb, buh);
    static const QList<Rule> rules = {
        // N'text': every SQLite string is Unicode already.
        {RO(QStringLiteral("(?<![\\w$#@])[Nn](?=\\x01)")), QString()},
        // Table hints of the server's locking.
        {RO(QStringLiteral("\\bWITH\\s*\\(\\s*(?:UPDLOCK|HOLDLOCK|ROWLOCK|NOLOCK|TABLOCKX?|"
                           "READPAST|SERIALIZABLE|XLOCK)(?:\\s*,\\s*(?:UPDLOCK|HOLDLOCK|ROWLOCK|"
                           "NOLOCK|TABLOCKX?|READPAST|SERIALIZABLE|XLOCK))*\\s*\\)"),
            CI),
         QString()},
        {RO(QStringLiteral("\\bCREATE\\s+TABLE\\s+#"), CI), QStringLiteral("CREATE TEMP TABLE #")},
        // An index of a temporary table lives in the temporary schema; its table stays bare.
        {RO(QStringLiteral("\\bCREATE\\s+(UNIQUE\\s+)?(?:NON)?(?:CLUSTERED\\s+)?INDEX\\s+(\\w+)"
                           "\\s+ON\\s+#(\\w+)"),
            CI),
         QStringLiteral("CREATE \\1INDEX temp.\\2 ON \\3")},
        {RO(QStringLiteral("\\bCREATE\\s+(UNIQUE\\s+)?(?:NON)?CLUSTERED\\s+INDEX\\b"), CI),
         QStringLiteral("CREATE \\1INDEX")},
        {RO(QStringLiteral("#(\\w+)")), QStringLiteral("temp.\\1")},
        {RO(QStringLiteral(
                "\\b(?:int|bigint|smallint)\\s+(?:NOT\\s+NULL\\s+)?identity\\s*\\(\\s*\\d+"
                "\\s*,\\s*\\d+\\s*\\)(?:\\s+NOT\\s+NULL)?(?:\\s+PRIMARY\\s+KEY"
                "(?:\\s+(?:NON)?CLUSTERED)?)?"),
            CI),
         QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")},
        {RO(QStringLiteral("\\bTempDB\\s*\\.\\s*(?:dbo)?\\s*\\.\\s*"), CI),
         QStringLiteral("temp.")},
        {RO(QStringLiteral("\\bdbo\\.")), QString()},
        {RO(QStringLiteral("\\bDBO\\.")), QString()},
        {RO(QStringLiteral("\\bIsNull\\s*\\("), CI), QStringLiteral("ifnull(")},
        // LEFT and RIGHT are join words in SQLite; the functions go by other names.
        {RO(QStringLiteral("\\bLEFT\\s*\\("), CI), QStringLiteral("t_left(")},
        {RO(QStringLiteral("\\bRIGHT\\s*\\("), CI), QStringLiteral("t_right(")},
        // The date part is a keyword on the server and a string here.
        {RO(QStringLiteral("\\b(DATEADD|DATEDIFF|DATEPART)\\s*\\(\\s*(\\w+)\\s*,"), CI),
         QStringLiteral("\\1('\\2',")},
    };
    for (const Rule& rule : rules)
        s.replace(rule.pattern, rule.replacement);

    s = rewriteCasts(s);

    // A statement left with nothing to do is skipped by the caller.
    static const RO onlyBlank(QStringLiteral("^[\\s;]*$"));
    static const RO commentMarker(QStringLiteral("\\x03\\d+\\x04"));
    QString bare = s;
    bare.remove(commentMarker);
    if (onlyBlank.match(bare).hasMatch())
        return QString();
    return unmask(s, m.pieces);
}

} // namespace db
