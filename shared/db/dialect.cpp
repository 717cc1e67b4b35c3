#include "db/dialect.h"

#include "db/dberror.h"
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

// A bracketed name of one of the databases or of the schema dbo: written bare, so that the
// rules for qualified names see [MainDataBase]..[t] as MainDataBase..[t].
bool isBracketedDatabase(QStringView piece) {
    static const RO re(QStringLiteral("^\\[(MainDataBase|buh|TempDB|dbo)\\]$"), CI);
    return re.match(piece.toString()).hasMatch();
}

Masked mask(const QString& text) {
    Masked m;
    scanSql(text, [&](SqlPiece kind, int from, int to) {
        const QStringView piece = QStringView(text).mid(from, to - from);
        if (kind == SqlPiece::Code) {
            m.code += piece;
            return;
        }
        if (kind == SqlPiece::QuotedName && isBracketedDatabase(piece)) {
            m.code += piece.mid(1, piece.size() - 2);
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

// Each match of `re` in `code` replaced by what `replacement` makes of it.
template <typename F> QString replaceEach(const QString& code, const RO& re, F replacement) {
    QString out;
    qsizetype last = 0;
    auto it = re.globalMatch(code);
    while (it.hasNext()) {
        const auto match = it.next();
        out += QStringView(code).mid(last, match.capturedStart() - last);
        out += replacement(match);
        last = match.capturedEnd();
    }
    out += QStringView(code).mid(last);
    return out;
}

QString unmask(const QString& code, const QStringList& pieces) {
    static const RO marker(QStringLiteral("[\\x01\\x03](\\d+)[\\x02\\x04]"));
    return replaceEach(code, marker, [&](const QRegularExpressionMatch& m) {
        return pieces.at(m.captured(1).toInt());
    });
}

struct Rule {
    RO pattern;
    QString replacement;
};

// #t -> temp.t and ##t -> temp."##t" (a global temporary table keeps its own name, apart from
// #t); without the schema after \x05, where SQLite wants the bare name (the table of
// CREATE INDEX ... ON).
QString rewriteTempNames(const QString& code) {
    static const RO name(QStringLiteral("(\\x05)?(##?)(\\w+)"));
    return replaceEach(code, name, [](const QRegularExpressionMatch& m) {
        const QString table = m.captured(2).size() == 2
                                  ? QStringLiteral("\"##%1\"").arg(m.captured(3))
                                  : m.captured(3);
        return m.captured(1).isEmpty() ? QStringLiteral("temp.") + table : table;
    });
}

// T-SQL's identity(seed, step) becomes SQLite's auto-increment key, which counts 1, 2, ...:
// any other seed or step is refused rather than quietly lost.
void requireIdentityFromOne(const QString& code) {
    static const RO identity(
        QStringLiteral("\\bidentity\\s*\\(\\s*([+-]?\\d+)\\s*,\\s*([+-]?\\d+)\\s*\\)"), CI);
    auto it = identity.globalMatch(code);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(1).toLongLong() != 1 || m.captured(2).toLongLong() != 1)
            throw DbError(QStringLiteral("Встроенная база нумерует строки только с 1 и с шагом 1: "
                                         "identity(%1,%2) в ней не выполнить")
                              .arg(m.captured(1), m.captured(2)));
    }
}

// The server writes a decimal literal as text with the places it was written with (1.50 as
// "1.50"); SQLite keeps no scale. Where CONCAT or LEN takes such a literal as a whole
// argument, it gets the server's text instead.
QString decimalText(const QString& literal) {
    QString s = literal.trimmed();
    const bool negative = s.startsWith(QLatin1Char('-'));
    if (negative || s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    const qsizetype point = s.indexOf(QLatin1Char('.'));
    QString whole = s.left(point);
    const QString fraction = s.mid(point + 1);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = whole;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    static const RO nonZero(QStringLiteral("[1-9]"));
    if (negative && out.contains(nonZero))
        out.prepend(QLatin1Char('-'));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

QString quoteDecimalArguments(const QString& code) {
    static const RO call(QStringLiteral("\\b(?:CONCAT|LEN)\\s*\\("), CI);
    static const RO decimal(QStringLiteral("^\\s*[+-]?(?:\\d+\\.\\d*|\\.\\d+)\\s*$"));
    QString s = code;
    qsizetype from = 0;
    for (auto m = call.match(s, from); m.hasMatch(); m = call.match(s, from)) {
        // The arguments: the stretches between commas at the call's own depth.
        qsizetype i = m.capturedEnd();
        qsizetype argStart = i;
        int depth = 1;
        QList<std::pair<qsizetype, qsizetype>> arguments;
        for (; i < s.size() && depth > 0; ++i) {
            const QChar c = s[i];
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')') && --depth == 0)
                arguments.append({argStart, i});
            else if (c == QLatin1Char(',') && depth == 1) {
                arguments.append({argStart, i});
                argStart = i + 1;
            }
        }
        for (auto a = arguments.crbegin(); a != arguments.crend(); ++a) {
            const QString argument = s.mid(a->first, a->second - a->first);
            if (!decimal.match(argument).hasMatch())
                continue;
            // Only the literal itself: the blanks around it stay.
            const QString trimmed = argument.trimmed();
            const qsizetype at = a->first + argument.indexOf(trimmed);
            s.replace(at, trimmed.size(), decimalText(trimmed));
        }
        from = m.capturedEnd();
    }
    return s;
}

} // namespace

QString toSqlite(const QString& tsql, const SqliteSchemas& schemas) {
    Masked m = mask(tsql);
    QString& s = m.code;

    // Session settings of the server have no meaning here. Only a statement that is a SET
    // is one: the SET of an UPDATE names columns, which may start like an option.
    static const RO sessionSet(
        QStringLiteral("(^|;)((?:\\s|\\x03\\d+\\x04)*)SET\\s+(?:NOCOUNT|DATEFORMAT|DATEFIRST|"
                       "LANGUAGE|ANSI_NULLS|ANSI_PADDING|ANSI_WARNINGS|ANSI_NULL_DFLT_ON|"
                       "ANSI_NULL_DFLT_OFF|ANSI_DEFAULTS|ARITHABORT|NUMERIC_ROUNDABORT|XACT_ABORT|"
                       "LOCK_TIMEOUT|QUOTED_IDENTIFIER|CONCAT_NULL_YIELDS_NULL|"
                       "TRANSACTION\\s+ISOLATION\\s+LEVEL)\\b[^;\\n]*;?"),
        CI);
    s.replace(sessionSet, QStringLiteral("\\1\\2"));
    requireIdentityFromOne(s);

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
                           "\\s+ON\\s+(?=#)"),
            CI),
         QStringLiteral("CREATE \\1INDEX temp.\\2 ON \x05")},
        {RO(QStringLiteral("\\bCREATE\\s+(UNIQUE\\s+)?(?:NON)?CLUSTERED\\s+INDEX\\b"), CI),
         QStringLiteral("CREATE \\1INDEX")},
        // identity without a seed and step counts from 1 by 1 as well.
        {RO(QStringLiteral(
                "\\b(?:int|bigint|smallint)\\s+(?:NOT\\s+NULL\\s+)?identity(?:\\s*\\(\\s*[+]?\\d+"
                "\\s*,\\s*[+]?\\d+\\s*\\))?(?:\\s+NOT\\s+NULL)?(?:\\s+PRIMARY\\s+KEY"
                "(?:\\s+(?:NON)?CLUSTERED)?)?"),
            CI),
         QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")},
        {RO(QStringLiteral("\\bTempDB\\s*\\.\\s*(?:dbo)?\\s*\\.\\s*"), CI),
         QStringLiteral("temp.")},
        // A table of the default database named with its schema stays one of the default
        // database, also where a temporary table of the same name would hide the bare name.
        {RO(QStringLiteral("\\b(?:dbo|DBO)\\.(?=(?:\\w+\\b|\\x03\\d+\\x04)(?!\\s*\\())")),
         QStringLiteral("main.")},
        {RO(QStringLiteral("\\bdbo\\.")), QString()},
        {RO(QStringLiteral("\\bDBO\\.")), QString()},
        {RO(QStringLiteral("\\bIsNull\\s*\\("), CI), QStringLiteral("ifnull(")},
        // LEFT and RIGHT are join words in SQLite; the functions go by other names.
        {RO(QStringLiteral("\\bLEFT\\s*\\("), CI), QStringLiteral("t_left(")},
        {RO(QStringLiteral("\\bRIGHT\\s*\\("), CI), QStringLiteral("t_right(")},
        // SQLite's substr counts a start below 1 from the end of the text; the server's from
        // before its first character.
        {RO(QStringLiteral("\\bSUBSTRING\\s*\\("), CI), QStringLiteral("t_substring(")},
        // The date part is a keyword on the server and a string here.
        {RO(QStringLiteral("\\b(DATEADD|DATEDIFF|DATEPART)\\s*\\(\\s*(\\w+)\\s*,"), CI),
         QStringLiteral("\\1('\\2',")},
    };
    for (const Rule& rule : rules)
        s.replace(rule.pattern, rule.replacement);
    s = rewriteTempNames(s);
    s = quoteDecimalArguments(s);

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
