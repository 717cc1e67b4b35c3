/*
 * Registers scalar functions and a case-insensitive collation on an SQLite connection that
 * reproduce the server's rules. Those rules are trailing blanks ignored in lengths and
 * comparisons, positions counted from 1, LIKE with bracket classes, and dates as "yyyy-MM-dd"
 * text. The tsql helpers do the work on QString, and each has an ASCII twin that reads raw bytes.
 * Each SQLite callback takes the byte path when every byte of its arguments is below 0x80, and
 * otherwise decodes the text into a QString. registerSqliteFunctions checks the library version
 * first and throws DbError if any registration fails.
 */
#include "db/sqlitefunctions.h"

#include "db/accountingfunctions.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/sqliteround.h"
#include "db/tsqlcast.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace db {

namespace tsql {

namespace {

// Only these six ASCII characters count as blanks here; other Unicode spaces are kept as text.
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Any Unicode currency symbol counts, and so does the backslash.
bool isCurrency(QChar c) {
    return c.category() == QChar::Symbol_Currency || c == QLatin1Char('\\');
}

bool isSign(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// The server's money conversion: a currency symbol and a sign in either order, digits with
// thousands commas anywhere, one decimal point. It accepts a lone sign, symbol or point.
bool convertsToMoney(const QString& s) {
    // The first loop reads at most two leading characters, at most one of them a sign and one a
    // currency. For example, "-$1,2.5" takes '-' and then '$', and the rest passes as digits, a
    // comma, digits, the point and a digit. Only ASCII digits are accepted, because QChar::isDigit
    // also accepts other scripts' digits. A comma after the point fails, as in "1.2,3". Text that
    // ends after the prefix returns true.
    int i = 0;
    const int n = s.size();
    bool sign = false, currency = false;
    for (int k = 0; k < 2 && i < n; ++k) {
        if (!sign && isSign(s[i])) {
            sign = true;
            ++i;
        } else if (!currency && isCurrency(s[i])) {
            currency = true;
            ++i;
        }
    }
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128)
            continue;
        if (c == QLatin1Char(',') && !point)
            continue;
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

// The server's float conversion: sign, digits with an optional point, an optional exponent.
bool convertsToFloat(const QString& s) {
    // Matches "1.", ".5", "+1e-5" and "12". It rejects ".", "e5" and "1e", because an exponent
    // needs digits.
    static const QRegularExpression re(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    return re.match(s).hasMatch();
}

} // namespace

// Strips the six blanks from both ends. A text made only of blanks becomes empty.
QString trimBlanks(const QString& text) {
    int from = 0, to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

namespace {

// The number written by the `count` digits at `from`; -1 when one of them is not a digit.
int digitsAt(const QString& s, int from, int count) {
    // There is no bounds check, so the caller must guarantee from + count characters. For example,
    // "0312" builds 0, 3, 31 and then 312.
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The day of "YYYY-MM-DD" or "YYYYMMDD" at the start of `s`, read by hand:
// every date an embedded statement compares goes through here.
QDate dateAt(const QString& s, bool dashes) {
    // With dashes the month is read at index 5 and the day at 8; without them, at 4 and 6. QDate
    // rejects impossible values such as month 13 or day 31 of a 30-day month, and the result is
    // then an invalid date.
    const int step = dashes ? 1 : 0;
    if (dashes && (s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-')))
        return QDate();
    const int y = digitsAt(s, 0, 4), m = digitsAt(s, 4 + step, 2), d = digitsAt(s, 6 + 2 * step, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

} // namespace

// The dashed form is chosen when at least 10 characters are present and index 4 holds a dash;
// otherwise 8 or more characters are read undelimited. Text shorter than 8 characters fails.
// hasTime becomes true whenever anything follows the date, even "00:00". The time formats are
// tried from longest to shortest. On failure, out is left untouched.
bool readDate(const QString& text, QDateTime& out, bool& hasTime) {
    // "YYYY-MM-DD" or the server's unseparated "YYYYMMDD", then optionally a blank or "T" and
    // "HH:MM", "HH:MM:SS" or "HH:MM:SS.fff".
    const QString s = trimBlanks(text);
    QDate d;
    int rest = 0;
    if (s.size() >= 10 && s[4] == QLatin1Char('-')) {
        d = dateAt(s, true);
        rest = 10;
    } else if (s.size() >= 8) {
        d = dateAt(s, false);
        rest = 8;
    }
    if (!d.isValid())
        return false;
    QTime t(0, 0);
    hasTime = s.size() > rest;
    if (hasTime) {
        if (s[rest] != QLatin1Char(' ') && s[rest] != QLatin1Char('T'))
            return false;
        const QString time = s.mid(rest + 1).trimmed();
        t = QTime::fromString(time, QStringLiteral("HH:mm:ss.zzz"));
        if (!t.isValid())
            t = QTime::fromString(time, QStringLiteral("HH:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(time, QStringLiteral("HH:mm"));
        if (!t.isValid())
            return false;
    }
    // The server's dates know no time zone: read as local time, the hour the clocks go forward
    // would not exist, and every date would cost a look at the zone.
    out = QDateTime(d, t, Qt::UTC);
    return true;
}

// The time is dropped when withTime is false or the time is midnight to the second. Milliseconds
// are never written, so midnight plus 500 ms still prints as a date alone.
QString canonicalDate(const QDateTime& dt, bool withTime) {
    const QTime t = dt.time();
    if (!withTime || (t.hour() == 0 && t.minute() == 0 && t.second() == 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Whatever the server's money form or float form accepts passes, so "$", ",", " 1e5 " and
// "-1,000.50" are numeric, while an empty or all-blank text is not.
bool isNumeric(const QString& text) {
    const QString s = trimBlanks(text);
    if (s.isEmpty())
        return false;
    return convertsToMoney(s) || convertsToFloat(s);
}

namespace {

// Byte versions of the blank, digit and sign tests, used by the ASCII paths so that no QString is
// built.
bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigitByte(char c) {
    return c >= '0' && c <= '9';
}

bool isSignByte(char c) {
    return c == '+' || c == '-';
}

// convertsToMoney for ASCII: the dollar is the only currency symbol among its characters.
bool convertsToMoneyAscii(const char* s, int n) {
    int i = 0;
    bool sign = false, currency = false;
    for (int k = 0; k < 2 && i < n; ++k) {
        if (!sign && isSignByte(s[i])) {
            sign = true;
            ++i;
        } else if (!currency && (s[i] == '$' || s[i] == '\\')) {
            currency = true;
            ++i;
        }
    }
    bool point = false;
    for (; i < n; ++i) {
        const char c = s[i];
        if (isDigitByte(c))
            continue;
        if (c == ',' && !point)
            continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

// convertsToFloat for ASCII, the same pattern read by hand.
bool convertsToFloatAscii(const char* s, int n) {
    // The digits lambda advances i over ASCII digits and returns how many it read. Either digits
    // come first, followed by an optional point and optional digits, or a point must be followed
    // by at least one digit. The whole text must then be consumed. For example, "-.5e+3" passes
    // the sign, the point branch with one digit, and an exponent with one digit, ending at n.
    int i = 0;
    auto digits = [&] {
        const int from = i;
        while (i < n && isDigitByte(s[i]))
            ++i;
        return i - from;
    };
    if (i < n && isSignByte(s[i]))
        ++i;
    if (digits() > 0) {
        if (i < n && s[i] == '.')
            ++i;
        digits();
    } else {
        if (i >= n || s[i] != '.')
            return false;
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && isSignByte(s[i]))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == n;
}

} // namespace

// Mirrors isNumeric on bytes: blank bytes are trimmed from both ends, an empty remainder is false,
// and the rest goes to the money form and then the float form.
bool isNumericAscii(const char* text, int size) {
    int from = 0, to = size;
    while (from < to && isBlankByte(text[from]))
        ++from;
    while (to > from && isBlankByte(text[to - 1]))
        --to;
    if (from == to)
        return false;
    return convertsToMoneyAscii(text + from, to - from) ||
           convertsToFloatAscii(text + from, to - from);
}

// Only trailing spaces are dropped, not tabs or leading blanks. "ab  " gives 2, "  " gives 0, and
// " a" gives 2. The count is in UTF-16 units.
int len(const QString& text) {
    int n = text.size();
    while (n > 0 && text[n - 1] == QLatin1Char(' '))
        --n;
    return n;
}

// For example, "abc " and "ABC" compare equal, because each side is first cut to its len().
int compareCi(const QString& a, const QString& b) {
    // Trailing blanks do not count in the server's comparisons.
    return QStringView(a).left(len(a)).compare(QStringView(b).left(len(b)), Qt::CaseInsensitive);
}

namespace {

bool sameCi(QChar a, QChar b) {
    return a == b || a.toCaseFolded() == b.toCaseFolded();
}

// The matching works on any text whose characters read as QChar: a QStringView, or the bytes
// of an ASCII text as a QLatin1String (no decoding for the usual numbers and codes).

// A [..] class starting at pattern[p] (just after '['); sets `end` to the index after ']'.
template <typename Text> bool matchClass(Text pattern, int p, QChar c, int& end) {
    // A '^' right after '[' negates the class. The first character after it is always literal, so
    // "[]a]" matches ']' or 'a'. A range lo-hi is tested against both the lower- and upper-case
    // forms of c, so "[a-f]" matches 'C'. A '-' just before ']' is literal. end is -1 when no ']'
    // follows.
    bool negate = false;
    if (p < pattern.size() && pattern[p] == QLatin1Char('^')) {
        negate = true;
        ++p;
    }
    bool hit = false;
    bool first = true;
    while (p < pattern.size() && (first || pattern[p] != QLatin1Char(']'))) {
        first = false;
        const QChar lo = QChar(pattern[p]);
        if (p + 2 < pattern.size() && pattern[p + 1] == QLatin1Char('-') &&
            pattern[p + 2] != QLatin1Char(']')) {
            const QChar hi = QChar(pattern[p + 2]);
            const QChar lc = c.toLower();
            const QChar uc = c.toUpper();
            if ((lc >= lo.toLower() && lc <= hi.toLower()) ||
                (uc >= lo.toUpper() && uc <= hi.toUpper()))
                hit = true;
            p += 3;
        } else {
            if (sameCi(lo, c))
                hit = true;
            ++p;
        }
    }
    end = p < pattern.size() ? p + 1 : -1;
    return hit != negate;
}

// Backtracking match of value from i against pattern from j. An escape character with a character
// after it matches that character literally, case-insensitively. A run of '%' collapses into one;
// a trailing '%' accepts the rest, and otherwise every later start in the value is tried in turn.
// '_' takes any one character. For example, "ab " LIKE "a%" succeeds through the trailing '%', and
// "ab " LIKE "ab" succeeds through the final blank skip.
template <typename Text> bool likeAt(Text v, int i, Text p, int j, QChar escape) {
    while (j < p.size()) {
        const QChar pc = QChar(p[j]);
        if (!escape.isNull() && pc == escape && j + 1 < p.size()) {
            if (i >= v.size() || !sameCi(QChar(v[i]), QChar(p[j + 1])))
                return false;
            ++i;
            j += 2;
            continue;
        }
        if (pc == QLatin1Char('%')) {
            while (j < p.size() && p[j] == QLatin1Char('%'))
                ++j;
            if (j == p.size())
                return true;
            for (int k = i; k <= v.size(); ++k)
                if (likeAt(v, k, p, j, escape))
                    return true;
            return false;
        }
        if (i >= v.size())
            return false;
        if (pc == QLatin1Char('_')) {
            ++i;
            ++j;
            continue;
        }
        if (pc == QLatin1Char('[')) {
            int end = -1;
            const bool hit = matchClass(p, j + 1, QChar(v[i]), end);
            if (end < 0) { // an unclosed bracket is a plain character
                if (QChar(v[i]) != pc)
                    return false;
                ++i;
                ++j;
                continue;
            }
            if (!hit)
                return false;
            ++i;
            j = end;
            continue;
        }
        if (!sameCi(QChar(v[i]), pc))
            return false;
        ++i;
        ++j;
    }
    // The server does not count the blanks that end the value.
    while (i < v.size() && QChar(v[i]) == QLatin1Char(' '))
        ++i;
    return i == v.size();
}

} // namespace

// The value comes first and the pattern second. Characters are UTF-16 units of the QStrings.
bool like(const QString& value, const QString& pattern, QChar escape) {
    return likeAt(QStringView(value), 0, QStringView(pattern), 0, escape);
}

// The caller has checked that both texts are ASCII, so each byte is one character and
// QLatin1String reads it without decoding.
bool likeAscii(const char* value, int valueSize, const char* pattern, int patternSize,
               QChar escape) {
    return likeAt(QLatin1String(value, valueSize), 0, QLatin1String(pattern, patternSize), 0,
                  escape);
}

} // namespace tsql

namespace {

// SQLite turns a number argument into its text here. The size is read after the text so that it is
// the length of the UTF-8 form.
QString textArg(sqlite3_value* v) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

bool isNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// An argument's text as UTF-8 bytes.
struct Bytes {
    const char* data;
    int size;
};

// A null pointer, such as for SQL NULL, becomes an empty string so that the byte loops can always
// read data.
Bytes bytesArg(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return {p ? p : "", sqlite3_value_bytes(v)};
}

// Most texts here are digits and Latin letters: for them a byte is a character, and the
// functions work on the bytes instead of decoding into a QString for every row.
bool isAscii(Bytes b) {
    for (int i = 0; i < b.size; ++i)
        if (static_cast<unsigned char>(b.data[i]) >= 0x80)
            return false;
    return true;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this function
// returns.
void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// Makes the calling statement fail with this message.
void resultError(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

bool parseDate(sqlite3_value* v, QDateTime& out, bool& hasTime) {
    return tsql::readDate(textArg(v), out, hasTime);
}

QString formatDate(const QDateTime& dt, bool withTime) {
    return tsql::canonicalDate(dt, withTime);
}

// NULL in either argument gives NULL, and a negative length is an error. On ASCII the result is
// the first or last min(n, size) bytes, taken without decoding. For example, right("abcde", 2)
// takes 2 bytes from data + 3 and gives "de". Other text is cut by UTF-16 units, and a length past
// the end gives the whole text.
void fnLeftRight(sqlite3_context* ctx, int, sqlite3_value** argv, bool right) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        return resultError(ctx,
                           QStringLiteral("Invalid length parameter passed to the %1 function.")
                               .arg(right ? QStringLiteral("right") : QStringLiteral("left")));
    const Bytes b = bytesArg(argv[0]);
    if (isAscii(b)) {
        const int take = int(std::min<qint64>(n, b.size));
        return sqlite3_result_text(ctx, right ? b.data + b.size - take : b.data, take,
                                   SQLITE_TRANSIENT);
    }
    const QString s = textArg(argv[0]);
    resultText(ctx, right ? s.right(n) : s.left(n));
}

void fnLeft(sqlite3_context* c, int n, sqlite3_value** a) {
    fnLeftRight(c, n, a, false);
}
void fnRight(sqlite3_context* c, int n, sqlite3_value** a) {
    fnLeftRight(c, n, a, true);
}

// T-SQL's SUBSTRING: the characters at positions start .. start + length - 1 of those that
// exist, counted from 1, so a start before 1 shortens the result.
void fnSubstring(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // For example, SUBSTRING("abcdef", 0, 3) gives from = clamp(-1, 0, 6) = 0 and to = clamp(-1 +
    // 3, 0, 6) = 2, so the result is "ab". A start past the end, or a length of 0, gives from
    // equal to to and an empty text. Limiting the length to size + 1 keeps start - 1 + length
    // within 64 bits.
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    // Halved bounds keep start + length within 64 bits.
    const qint64 start =
        std::clamp<qint64>(sqlite3_value_int64(argv[1]), std::numeric_limits<qint64>::min() / 2,
                           std::numeric_limits<qint64>::max() / 2);
    const qint64 length = sqlite3_value_int64(argv[2]);
    if (length < 0)
        return resultError(
            ctx, QStringLiteral("Invalid length parameter passed to the substring function."));
    const Bytes b = bytesArg(argv[0]);
    const bool ascii = isAscii(b);
    const QString s = ascii ? QString() : textArg(argv[0]);
    const qint64 size = ascii ? b.size : s.size();
    // Positions from..to-1, zero-based, within the text.
    const qint64 from = std::clamp<qint64>(start - 1, 0, size);
    const qint64 to =
        std::clamp<qint64>(start - 1 + std::min<qint64>(length, size + 1), from, size);
    if (ascii)
        return sqlite3_result_text(ctx, b.data + from, int(to - from), SQLITE_TRANSIENT);
    resultText(ctx, s.mid(from, to - from));
}

// On ASCII, trailing spaces are dropped from the byte count. Other text counts UTF-16 units
// through tsql::len.
void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    Bytes b = bytesArg(argv[0]);
    if (isAscii(b)) {
        while (b.size > 0 && b.data[b.size - 1] == ' ')
            --b.size;
        return sqlite3_result_int(ctx, b.size);
    }
    sqlite3_result_int(ctx, tsql::len(textArg(argv[0])));
}

// An SQLite integer or real is always numeric, and NULL gives 0. Text goes through the trimmed
// money and float checks, on the bytes when they are ASCII.
void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
        return sqlite3_result_int(ctx, 1);
    if (type == SQLITE_NULL)
        return sqlite3_result_int(ctx, 0);
    const Bytes b = bytesArg(argv[0]);
    if (isAscii(b))
        return sqlite3_result_int(ctx, tsql::isNumericAscii(b.data, b.size) ? 1 : 0);
    sqlite3_result_int(ctx, tsql::isNumeric(textArg(argv[0])) ? 1 : 0);
}

// Part 0 gives the year, 1 the month and 2 the day. A number argument is read as its text, so an
// 8-digit integer parses as YYYYMMDD.
template <int Part> void fnDatePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    bool hasTime = false;
    if (!parseDate(argv[0], dt, hasTime))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    const QDate d = dt.date();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

// Local time in the canonical form. It is registered as not deterministic, so SQLite does not
// reuse one result across calls.
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, formatDate(QDateTime::currentDateTime(), true));
}

// It is registered with any number of arguments, so the server's limit of 2 to 254 is checked
// here. NULL arguments are skipped. At the first non-ASCII part, the bytes gathered so far are
// dropped and every non-NULL argument is decoded and joined as a QString.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 2 || argc > 254)
        return resultError(ctx, QStringLiteral("The concat function requires 2 to 254 arguments."));
    // ASCII parts are joined as they are; any other part goes through the QString path.
    QVarLengthArray<char, 256> bytes;
    for (int i = 0; i < argc; ++i) {
        if (isNull(argv[i]))
            continue;
        const Bytes b = bytesArg(argv[i]);
        if (!isAscii(b)) {
            QString out;
            for (int k = 0; k < argc; ++k)
                if (!isNull(argv[k]))
                    out += textArg(argv[k]);
            return resultText(ctx, out);
        }
        bytes.append(b.data, b.size);
    }
    sqlite3_result_text(ctx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

// The needle comes first and the text to search second. A start below 1, or a NULL start, becomes
// 1. An empty needle gives 0. The search is case-insensitive and the result counts from 1, so
// CHARINDEX("b", "ABC") finds index 1 and returns 2. Not found, including a start past the end,
// gives 0.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]))
        return sqlite3_result_null(ctx);
    const QString needle = textArg(argv[0]);
    const QString hay = textArg(argv[1]);
    qint64 start = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int64(argv[2]) : 1;
    if (start < 1)
        start = 1;
    if (needle.isEmpty())
        return sqlite3_result_int(ctx, 0);
    const qsizetype at = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, at < 0 ? 0 : at + 1);
}

// Unlike LEFT, a negative count gives NULL rather than an error.
void fnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]) || isNull(argv[1]) || sqlite3_value_int64(argv[1]) < 0)
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).repeated(sqlite3_value_int64(argv[1])));
}

// Registered as upper, this replaces SQLite's built-in, which changes only ASCII letters. Qt's
// mapping also covers Cyrillic.
void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[0]))
        return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv[0]).toLower());
}

// Registering like makes SQLite's LIKE operator call this function. A NULL escape gives NULL, and
// the escape must be exactly one UTF-16 unit. The byte matcher is used only when both the pattern
// and the value are ASCII.
void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // SQLite calls like(pattern, value[, escape]).
    if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2])))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc > 2) {
        const QString e = textArg(argv[2]);
        if (e.size() != 1)
            return resultError(ctx, QStringLiteral("ESCAPE expression must be a single character"));
        escape = e[0];
    }
    const Bytes pattern = bytesArg(argv[0]);
    const Bytes value = bytesArg(argv[1]);
    if (isAscii(pattern) && isAscii(value))
        return sqlite3_result_int(
            ctx,
            tsql::likeAscii(value.data, value.size, pattern.data, pattern.size, escape) ? 1 : 0);
    sqlite3_result_int(ctx, tsql::like(textArg(argv[1]), textArg(argv[0]), escape) ? 1 : 0);
}

// Trimmed and lower-cased, so "Day" and " DD " name the same part.
QString datePartName(sqlite3_value* v) {
    return textArg(v).trimmed().toLower();
}

// The arguments are the part, the number and the date. A NULL number or date gives NULL. Adding
// hours, minutes or seconds forces a time into the result, while days, months and years keep the
// input's form. Qt's addMonths lands on the last day of a shorter month, so the 31st plus one
// month gives the month's last day.
void fnDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    bool hasTime = false;
    if (!parseDate(argv[2], dt, hasTime))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    const qint64 n = sqlite3_value_int64(argv[1]);
    const QString part = datePartName(argv[0]);
    if (part == QLatin1String("day") || part == QLatin1String("dd") || part == QLatin1String("d"))
        dt = dt.addDays(n);
    else if (part == QLatin1String("month") || part == QLatin1String("mm") ||
             part == QLatin1String("m"))
        dt = dt.addMonths(int(n));
    else if (part == QLatin1String("year") || part == QLatin1String("yy") ||
             part == QLatin1String("yyyy"))
        dt = dt.addYears(int(n));
    else if (part == QLatin1String("hour") || part == QLatin1String("hh"))
        dt = dt.addSecs(n * 3600), hasTime = true;
    else if (part == QLatin1String("minute") || part == QLatin1String("mi") ||
             part == QLatin1String("n"))
        dt = dt.addSecs(n * 60), hasTime = true;
    else if (part == QLatin1String("second") || part == QLatin1String("ss") ||
             part == QLatin1String("s"))
        dt = dt.addSecs(n), hasTime = true;
    else
        return resultError(ctx, QStringLiteral("Unknown date part: %1").arg(part));
    resultText(ctx, formatDate(dt, hasTime));
}

// The arguments are the part, the start and the end, and the result is the end minus the start.
// Times are ignored. For example, from December of one year to January of the next, the month
// count is (1) × 12 + 1 − 12 = 1, although less than a month may have passed. Parts other than
// day, month and year are errors.
void fnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (isNull(argv[1]) || isNull(argv[2]))
        return sqlite3_result_null(ctx);
    QDateTime a, b;
    bool ta = false, tb = false;
    if (!parseDate(argv[1], a, ta) || !parseDate(argv[2], b, tb))
        return resultError(ctx, QStringLiteral("Conversion failed when converting date and/or "
                                               "time from character string."));
    const QString part = datePartName(argv[0]);
    // The server counts crossed boundaries, not whole elapsed units.
    qint64 r = 0;
    if (part == QLatin1String("day") || part == QLatin1String("dd") || part == QLatin1String("d"))
        r = a.date().daysTo(b.date());
    else if (part == QLatin1String("month") || part == QLatin1String("mm") ||
             part == QLatin1String("m"))
        r = (b.date().year() - a.date().year()) * 12 + b.date().month() - a.date().month();
    else if (part == QLatin1String("year") || part == QLatin1String("yy") ||
             part == QLatin1String("yyyy"))
        r = b.date().year() - a.date().year();
    else
        return resultError(ctx, QStringLiteral("Unknown date part: %1").arg(part));
    sqlite3_result_int64(ctx, r);
}

// One character of UTF-8 text at p[i] (i < n): its code point and length in bytes, for the
// well-formed characters of the Basic Multilingual Plane (one UTF-16 unit each, as QString
// compares them); false for anything else, and for the byte order mark.
bool decodeBmp(const unsigned char* p, int n, int i, char32_t& cp, int& size) {
    const unsigned char c = p[i];
    if (c < 0x80) {
        cp = c;
        size = 1;
        return true;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        if (i + 1 >= n || (p[i + 1] & 0xC0) != 0x80)
            return false;
        // For example, Cyrillic 'Д' is the bytes D0 94, which give (0x10 << 6) | 0x14 = 0x414.
        cp = (char32_t(c & 0x1F) << 6) | (p[i + 1] & 0x3F);
        size = 2;
        return true;
    }
    if (c >= 0xE0 && c <= 0xEF) {
        if (i + 2 >= n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80)
            return false;
        cp = (char32_t(c & 0x0F) << 12) | (char32_t(p[i + 1] & 0x3F) << 6) | (p[i + 2] & 0x3F);
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF)
            return false;
        size = 3;
        return true;
    }
    return false;
}

// Returns a negative, zero or positive number, as SQLite needs. Trailing spaces are dropped first,
// so "ab " equals "AB". The common byte prefix is skipped, then the start steps back over
// continuation bytes (10xxxxxx) to the start of a character. For example, for "Да" against "Дб"
// the first difference is at byte 3, a continuation byte, so the comparison starts at byte 2. When
// one text runs out first, it sorts first.
int collateCi(void*, int la, const void* a, int lb, const void* b) {
    // Keys are digits, Latin and Cyrillic letters: their characters are folded one by one
    // from the bytes, without decoding the texts into QStrings; other characters (beyond the
    // Basic Multilingual Plane, malformed) leave the rest to QString's comparison.
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    while (la > 0 && pa[la - 1] == ' ')
        --la;
    while (lb > 0 && pb[lb - 1] == ' ')
        --lb;
    const int n = la < lb ? la : lb;
    // Equal bytes are equal characters: start at the character where the texts first differ.
    int from = 0;
    // memcpy reads 8 bytes at a time without needing aligned addresses. The byte loop after it
    // finds the exact position.
    for (quint64 x = 0, y = 0; from + 8 <= n; from += 8) {
        std::memcpy(&x, pa + from, 8);
        std::memcpy(&y, pb + from, 8);
        if (x != y)
            break;
    }
    while (from < n && pa[from] == pb[from])
        ++from;
    while (from > 0 && from < n && (pa[from] & 0xC0) == 0x80)
        --from;
    int i = from, j = from;
    int decoded = -1; // where the texts' first non-ASCII character starts (at the same byte)
    while (i < la && j < lb) {
        unsigned char ca = pa[i], cb = pb[j];
        // Both bytes are ASCII, so only 'A' to 'Z' need folding. A pair with any non-ASCII byte
        // goes to the decoding branch.
        if (!((ca | cb) & 0x80)) {
            if (ca >= 'A' && ca <= 'Z')
                ca += 32;
            if (cb >= 'A' && cb <= 'Z')
                cb += 32;
            if (ca != cb)
                return ca < cb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        if (decoded < 0)
            decoded = i;
        char32_t x = 0, y = 0;
        int sx = 0, sy = 0;
        // decoded is where this character run began on both texts, because every earlier character
        // was one byte on each side. The fallback compares the two texts from there, and it also
        // applies the trailing-blank rule.
        if (!decodeBmp(pa, la, i, x, sx) || !decodeBmp(pb, lb, j, y, sy))
            return tsql::compareCi(
                QString::fromUtf8(reinterpret_cast<const char*>(pa) + decoded, la - decoded),
                QString::fromUtf8(reinterpret_cast<const char*>(pb) + decoded, lb - decoded));
        x = QChar::toCaseFolded(x);
        y = QChar::toCaseFolded(y);
        if (x != y)
            return x < y ? -1 : 1;
        i += sx;
        j += sy;
    }
    if (i == la)
        return j == lb ? 0 : -1;
    return 1;
}

// SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments. A name registered again
// with another argument count, as with charindex and like, becomes a separate overload.
void add(sqlite3* h, const char* name, int argc, void (*fn)(sqlite3_context*, int, sqlite3_value**),
         bool deterministic = true) {
    const int flags = SQLITE_UTF8 | (deterministic ? SQLITE_DETERMINISTIC : 0);
    if (sqlite3_create_function(h, name, argc, flags, nullptr, fn, nullptr, nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Не удалось зарегистрировать функцию %1: %2")
                          .arg(QLatin1String(name), QString::fromUtf8(sqlite3_errmsg(h))));
}

} // namespace

// The number is read as major × 1000000 + minor × 1000 + patch and printed as major.minor.patch.
void requireSqliteVersion(int versionNumber, const char* version) {
    if (versionNumber >= kMinimumSqliteVersion)
        return;
    throw DbError(QStringLiteral("Библиотека SQLite %1 устарела: нужна версия %2.%3.%4 или новее")
                      .arg(QLatin1String(version))
                      .arg(kMinimumSqliteVersion / 1000000)
                      .arg(kMinimumSqliteVersion / 1000 % 1000)
                      .arg(kMinimumSqliteVersion % 1000));
}

// The version is checked before anything is registered. The casts, rounding and accounting
// functions are registered by their own modules after the collation. Any failure throws, and
// whatever was registered earlier stays registered.
void registerSqliteFunctions(sqlite3* h) {
    // Checked before any call that an older library lacks.
    requireSqliteVersion(sqlite3_libversion_number(), sqlite3_libversion());
    add(h, "t_left", 2, fnLeft);
    add(h, "t_right", 2, fnRight);
    add(h, "t_substring", 3, fnSubstring);
    add(h, "len", 1, fnLen);
    add(h, "isnumeric", 1, fnIsNumeric);
    add(h, "year", 1, fnDatePart<0>);
    add(h, "month", 1, fnDatePart<1>);
    add(h, "day", 1, fnDatePart<2>);
    add(h, "getdate", 0, fnGetDate, false);
    add(h, "concat", -1, fnConcat);
    add(h, "charindex", 2, fnCharIndex);
    add(h, "charindex", 3, fnCharIndex);
    add(h, "replicate", 2, fnReplicate);
    add(h, "upper", 1, fnUpper);
    add(h, "lower", 1, fnLower);
    add(h, "like", 2, fnLike);
    add(h, "like", 3, fnLike);
    add(h, "dateadd", 3, fnDateAdd);
    add(h, "datediff", 3, fnDateDiff);
    if (sqlite3_create_collation(h, kCollation, SQLITE_UTF8, nullptr, collateCi) != SQLITE_OK)
        throw DbError(QStringLiteral("Не удалось зарегистрировать сравнение строк"));
    registerCastFunctions(h);
    registerRoundFunction(h);
    registerAccountingFunctions(h);
}

// Refuses a connection to another engine, or one without an open handle, before it reaches the
// handle overload.
void registerSqliteFunctions(const QSqlDatabase& connection) {
    if (engineOf(connection) != Engine::Sqlite)
        throw DbError(QStringLiteral("Подключение не является базой SQLite"));
    sqlite3* handle = sqliteHandle(connection);
    if (!handle)
        throw DbError(QStringLiteral("Подключение к базе SQLite не открыто"));
    registerSqliteFunctions(handle);
}

} // namespace db
