/*
 * Gives SQLite T-SQL's conversions. rewriteCasts turns CAST(expr AS type) in SQL text into calls
 * to t_cast_int, t_cast_decimal and t_cast_date, or into plain parentheses for datetime types.
 * registerCastFunctions installs those three functions on a connection, so rewritten SQL needs
 * that call on its connection before it runs. Each function first tries a byte-level quick path
 * for the common inputs; anything else goes through castTextToInteger, castTextToDecimal or
 * readDate, which decide the result and give the server's error texts.
 */
#include "db/tsqlcast.h"

#include "db/dberror.h"
#include "db/sqlitefunctions.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace db {

namespace tsql {

namespace {

// Names are matched without regard to case, and "integer" counts as int. tinyint is unsigned, 0 to
// 255. Any other name gives false and leaves lo and hi untouched.
bool integerRange(const QString& type, qint64& lo, qint64& hi) {
    const QString t = type.toLower();
    if (t == QLatin1String("int") || t == QLatin1String("integer")) {
        lo = -2147483648LL;
        hi = 2147483647LL;
    } else if (t == QLatin1String("bigint")) {
        lo = std::numeric_limits<qint64>::min();
        hi = std::numeric_limits<qint64>::max();
    } else if (t == QLatin1String("smallint")) {
        lo = -32768;
        hi = 32767;
    } else if (t == QLatin1String("tinyint")) {
        lo = 0;
        hi = 255;
    } else {
        return false;
    }
    return true;
}

// The server's messages call the type "int", so "integer" is reported under that name.
QString serverTypeName(const QString& type) {
    const QString t = type.toLower();
    return t == QLatin1String("integer") ? QStringLiteral("int") : t;
}

} // namespace

// Returns the value as a qint64 in a QVariant, or a null QVariant after writing the server's
// message to *error, which therefore must not be null. An empty or all-blank text, or a lone sign,
// has no digits and converts to 0.
QVariant castTextToInteger(const QString& text, const QString& type, QString* error) {
    qint64 lo = 0, hi = 0;
    if (!integerRange(type, lo, hi)) {
        *error = QStringLiteral("Type %1 is not a defined system type.").arg(type);
        return QVariant();
    }
    const QString s = trimBlanks(text);
    const QString name = serverTypeName(type);
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    // The digits are gathered as a magnitude; more than 19 cannot fit any integer type.
    quint64 magnitude = 0;
    bool overflow = false;
    for (; i < s.size(); ++i) {
        const ushort c = s[i].unicode();
        if (c < '0' || c > '9') {
            *error = QStringLiteral("Conversion failed when converting the varchar value '%1' "
                                    "to data type %2.")
                         .arg(text, name);
            return QVariant();
        }
        // Once another digit could pass the quint64 maximum, accumulation stops but the scan goes
        // on, so "99999999999999999999x" still reports a conversion failure and not an overflow.
        if (magnitude > (std::numeric_limits<quint64>::max() - 9) / 10)
            overflow = true;
        else
            magnitude = magnitude * 10 + (c - '0');
    }
    // -(lo + 1) + 1 takes |lo| without negating the minimum: for bigint that is
    // 9223372036854775807 + 1. For tinyint the limit is 0, so only "-0" passes.
    const quint64 limit = !negative ? quint64(hi) : lo < 0 ? quint64(-(lo + 1)) + 1 : 0;
    if (overflow || magnitude > limit) {
        *error = QStringLiteral("The conversion of the varchar value '%1' overflowed an %2 column.")
                     .arg(text, name);
        return QVariant();
    }
    // Unsigned negation wraps, so a magnitude of 2^63 with a minus sign gives the qint64 minimum
    // exactly.
    const qint64 value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return value;
}

// Returns the decimal as exact text with exactly `scale` places (decimal(5,2) of " -1.5 " gives
// "-1.50"), or a null QVariant with *error set.
QVariant castTextToDecimal(const QString& text, int precision, int scale, QString* error) {
    // Sign, digits, at most one point; at least one digit.
    const QString s = trimBlanks(text);
    int i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    QString whole, fraction;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() >= '0' && c.unicode() <= '9')
            (point ? fraction : whole) += c;
        else if (c == QLatin1Char('.') && !point)
            point = true;
        else
            break;
    }
    // Scanning stops at the first character that is not a digit or the first point, so "1.2.3" and
    // "" fail while "5." and ".5" pass.
    if (i < s.size() || (whole.isEmpty() && fraction.isEmpty())) {
        *error = QStringLiteral("Error converting data type varchar to numeric.");
        return QVariant();
    }
    // Round half away from zero at `scale` places, on the digits themselves.
    const bool roundUp = fraction.size() > scale && fraction[scale] >= QLatin1Char('5');
    fraction = fraction.left(scale).leftJustified(scale, QLatin1Char('0'));
    QString digits = whole + fraction;
    if (roundUp) {
        // The carry runs from the last place leftwards: "9.99" at scale 1 keeps the digits "99",
        // which become "00" and then "100", read back as 10.0.
        int k = int(digits.size()) - 1;
        while (k >= 0 && digits[k] == QLatin1Char('9')) {
            digits[k] = QLatin1Char('0');
            --k;
        }
        if (k < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[k] = QChar(digits[k].unicode() + 1);
    }
    whole = digits.left(digits.size() - scale);
    fraction = digits.right(scale);
    // Leading zeros are stripped so that they do not count against the precision; a value below
    // one keeps a single "0".
    while (whole.size() > 1 && whole[0] == QLatin1Char('0'))
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // precision - scale whole digits fit: decimal(5,2) of "1234.5" has four whole digits against
    // three and overflows. Zero fits any precision.
    if (whole != QLatin1String("0") && whole.size() > precision - scale) {
        *error = QStringLiteral("Arithmetic overflow error converting varchar to data type "
                                "numeric.");
        return QVariant();
    }
    // A value that rounds to zero loses its sign, so "-0.001" at scale 2 gives "0.00", not
    // "-0.00".
    const bool zero = whole == QLatin1String("0") && fraction.count(QLatin1Char('0')) == scale;
    QString out = (negative && !zero) ? QStringLiteral("-") : QString();
    out += whole;
    if (scale > 0)
        out += QLatin1Char('.') + fraction;
    return out;
}

} // namespace tsql

// Each CAST( is matched to its closing parenthesis by counting depth, and the text inside is
// classified by the type that ends it. A type not recognised here leaves the cast as it stands.
QString rewriteCasts(const QString& code) {
    static const QRegularExpression castStart(QStringLiteral("\\bCAST\\s*\\("),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression integerType(
        QStringLiteral("\\s+AS\\s+(int|integer|bigint|smallint|tinyint)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimalType(
        QStringLiteral(
            "\\s+AS\\s+(?:decimal|numeric)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"
            "\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // CAST(x AS datetime) would give SQLite's numeric affinity and turn "2026-12-01" into
    // 2026; dates are ISO text here already, so such a cast keeps the value as it is. A cast
    // to date drops the time of day.
    static const QRegularExpression dateTimeType(
        QStringLiteral("\\s+AS\\s+(?:smalldatetime|datetime2?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateType(QStringLiteral("\\s+AS\\s+date\\s*$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString s = code;
    qsizetype from = 0;
    for (;;) {
        const auto m = castStart.match(s, from);
        if (!m.hasMatch())
            break;
        const qsizetype open = m.capturedEnd() - 1;
        int depth = 0;
        qsizetype close = -1;
        for (qsizetype i = open; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('('))
                ++depth;
            else if (s[i] == QLatin1Char(')') && --depth == 0) {
                close = i;
                break;
            }
        }
        // Unbalanced parentheses end the rewriting; the rest of the text stays as it is.
        if (close < 0)
            break;
        const QString inner = s.mid(open + 1, close - open - 1);
        QString call;
        // The type patterns are anchored at the end, so in "CAST(x AS int) AS bigint" only the
        // trailing bigint decides, and the inner cast becomes the argument.
        if (const auto t = dateTimeType.match(inner); t.hasMatch()) {
            call = QLatin1Char('(') + inner.left(t.capturedStart()) + QLatin1Char(')');
        } else if (const auto t = dateType.match(inner); t.hasMatch()) {
            call = QStringLiteral("t_cast_date(%1)").arg(inner.left(t.capturedStart()));
        } else if (const auto t = integerType.match(inner); t.hasMatch()) {
            call = QStringLiteral("t_cast_int(%1, '%2')")
                       .arg(inner.left(t.capturedStart()), t.captured(1).toLower());
        } else if (const auto d = decimalType.match(inner); d.hasMatch()) {
            // The server's defaults: decimal is decimal(18,0).
            const QString precision =
                d.captured(1).isEmpty() ? QStringLiteral("18") : d.captured(1);
            const QString scale = d.captured(2).isEmpty() ? QStringLiteral("0") : d.captured(2);
            call = QStringLiteral("t_cast_decimal(%1, %2, %3)")
                       .arg(inner.left(d.capturedStart()), precision, scale);
        }
        if (!call.isEmpty())
            s.replace(m.capturedStart(), close + 1 - m.capturedStart(), call);
        // The search resumes one character past this cast's start, whether or not it was replaced,
        // so an unrecognised cast is not matched again and a cast nested in the argument is still
        // reached and rewritten.
        from = m.capturedStart() + 1;
    }
    return s;
}

namespace {

// The byte length is passed explicitly so SQLite takes the UTF-8 message as it is.
void fail(sqlite3_context* ctx, const QString& message) {
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// sqlite3_value_text is called before sqlite3_value_bytes, so the count is that of the UTF-8 form.
// A number value comes back as its text.
QString textOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(p, sqlite3_value_bytes(v));
}

// The range of an integer type named in ASCII, without decoding the name; false for others.
bool integerRangeAscii(sqlite3_value* name, qint64& lo, qint64& hi) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(name));
    const int n = sqlite3_value_bytes(name);
    // No integer type name is longer than 8 bytes; longer names cannot match and are left to the
    // general path.
    if (!p || n > 8)
        return false;
    // The buffer is zero-filled so the lowered copy is always terminated for qstrcmp. Only ASCII
    // capitals are lowered.
    char t[9] = {};
    for (int i = 0; i < n; ++i)
        t[i] = char(p[i] >= 'A' && p[i] <= 'Z' ? p[i] + 32 : p[i]);
    if (qstrcmp(t, "int") == 0 || qstrcmp(t, "integer") == 0) {
        lo = -2147483648LL;
        hi = 2147483647LL;
    } else if (qstrcmp(t, "bigint") == 0) {
        lo = std::numeric_limits<qint64>::min();
        hi = std::numeric_limits<qint64>::max();
    } else if (qstrcmp(t, "smallint") == 0) {
        lo = -32768;
        hi = 32767;
    } else if (qstrcmp(t, "tinyint") == 0) {
        lo = 0;
        hi = 255;
    } else {
        return false;
    }
    return true;
}

bool isBlankByte(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The bytes of a text value between its blanks, `from` past an optional sign; false for a
// value that is no text.
bool signedAsciiOf(sqlite3_value* v, const char*& p, int& from, int& to, bool& negative) {
    // Only text values are read this way; a blob or any other type gives false.
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p)
        return false;
    from = 0;
    to = sqlite3_value_bytes(v);
    while (from < to && isBlankByte(p[from]))
        ++from;
    while (to > from && isBlankByte(p[to - 1]))
        --to;
    negative = false;
    if (from < to && (p[from] == '+' || p[from] == '-')) {
        negative = p[from] == '-';
        ++from;
    }
    return true;
}

// A value that converts without error, read from its bytes: an integer, or a text of an
// optional sign and at most 18 digits between blanks. False for anything else, which the
// general path converts or reports.
bool castIntQuickly(sqlite3_value* v, qint64 lo, qint64 hi, qint64& out) {
    // An integer needs only the range check; out of range it gives false, so the general path
    // reports the overflow.
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        out = sqlite3_value_int64(v);
        return out >= lo && out <= hi;
    }
    const char* p = nullptr;
    int i = 0, to = 0;
    bool negative = false;
    if (!signedAsciiOf(v, p, i, to, negative))
        return false;
    // 18 digits stay below 10^18, which fits qint64, so the accumulation below cannot overflow. An
    // empty text gives 0, as on the general path.
    if (to - i > 18)
        return false;
    qint64 magnitude = 0;
    for (; i < to; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        magnitude = magnitude * 10 + (p[i] - '0');
    }
    out = negative ? -magnitude : magnitude;
    return out >= lo && out <= hi;
}

// A null, a float, a text with odd characters or more than 18 digits, or an out-of-range value
// misses the quick path and is decided below.
void fnCastInt(sqlite3_context* ctx, int, sqlite3_value** argv) {
    qint64 lo = 0, hi = 0, quick = 0;
    if (integerRangeAscii(argv[1], lo, hi) && castIntQuickly(argv[0], lo, hi, quick))
        return sqlite3_result_int64(ctx, quick);
    const QString type = textOf(argv[1]);
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // A number converts by truncation, as on the server; one beyond 64 bits overflows
        // whatever the type (converting it to an integer first would wrap around).
        const QString overflow =
            QStringLiteral("Arithmetic overflow error converting expression to data type %1.")
                .arg(type.toLower());
        const double d = std::trunc(sqlite3_value_double(argv[0]));
        const bool isInteger = sqlite3_value_type(argv[0]) == SQLITE_INTEGER;
        // 2^63 itself is outside; -2^63 is inside, as it converts to the qint64 minimum exactly.
        if (!isInteger && !(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            return fail(ctx, overflow);
        const sqlite3_int64 i = isInteger ? sqlite3_value_int64(argv[0]) : sqlite3_int64(d);
        QString error;
        // The truncated number goes through the text conversion so the type's range check is
        // shared, but any failure there is reported as this arithmetic overflow.
        const QVariant v = tsql::castTextToInteger(QString::number(i), type, &error);
        if (v.isNull())
            return fail(ctx, overflow);
        return sqlite3_result_int64(ctx, v.toLongLong());
    }
    // Text and blobs are converted from their text; the text conversion's own message is reported.
    default: {
        QString error;
        const QVariant v = tsql::castTextToInteger(textOf(argv[0]), type, &error);
        if (v.isNull())
            return fail(ctx, error);
        return sqlite3_result_int64(ctx, v.toLongLong());
    }
    }
}

// Zero counts as one digit.
int digitCount(quint64 v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// A whole-number conversion (scale 0) that succeeds, read from the bytes: an integer, or a text
// of an optional sign, digits and an optional fraction between blanks, with at most 18
// significant whole digits. False for anything else, which the general path converts or
// reports. The fraction rounds half away from zero, as there.
bool castWholeQuickly(sqlite3_value* v, int precision, qint64& out) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        out = sqlite3_value_int64(v);
        // The minimum cannot be negated in qint64, so it is left to the general path.
        if (out == std::numeric_limits<qint64>::min())
            return false;
        return out == 0 || digitCount(quint64(out < 0 ? -out : out)) <= precision;
    }
    const char* p = nullptr;
    int i = 0, to = 0;
    bool negative = false;
    if (!signedAsciiOf(v, p, i, to, negative))
        return false;
    bool anyDigit = false;
    int significant = 0;
    quint64 whole = 0;
    for (; i < to && p[i] >= '0' && p[i] <= '9'; ++i) {
        anyDigit = true;
        // Leading zeros are skipped and do not count toward the 18 digits.
        if (whole == 0 && p[i] == '0')
            continue;
        if (++significant > 18)
            return false;
        whole = whole * 10 + quint64(p[i] - '0');
    }
    bool roundUp = false;
    // Only the first fraction digit decides the rounding; the rest are skipped. "12.5" gives 13,
    // and "-12.5" gives -13 because the sign is applied after rounding.
    if (i < to && p[i] == '.') {
        ++i;
        if (i < to && p[i] >= '0' && p[i] <= '9') {
            anyDigit = true;
            roundUp = p[i] >= '5';
        }
        while (i < to && p[i] >= '0' && p[i] <= '9')
            ++i;
    }
    if (i != to || !anyDigit)
        return false;
    if (roundUp)
        ++whole;
    // Precision is checked after rounding: "99.5" at precision 2 becomes 100, three digits, so the
    // general path reports the overflow.
    if (whole != 0 && digitCount(whole) > precision)
        return false;
    out = negative ? -qint64(whole) : qint64(whole);
    return true;
}

void fnCastDecimal(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // Precision and scale come from the literals that rewriteCasts writes into the call.
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    qint64 quick = 0;
    if (scale == 0 && castWholeQuickly(argv[0], precision, quick))
        return sqlite3_result_int64(ctx, quick);
    QString text;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        return sqlite3_result_null(ctx);
    case SQLITE_INTEGER:
        text = QString::number(sqlite3_value_int64(argv[0]));
        break;
    case SQLITE_FLOAT:
        // Enough places that the rounding to `scale` sees the value's own digits.
        text = QString::number(sqlite3_value_double(argv[0]), 'f', 15);
        break;
    default:
        text = textOf(argv[0]);
    }
    QString error;
    const QVariant v = tsql::castTextToDecimal(text, precision, scale, &error);
    if (v.isNull())
        return fail(ctx, error);
    const QString exact = v.toString();
    // With scale 0 the result is an integer when it fits 64 bits; decimal(38,0) of a 20-digit text
    // comes back as text.
    if (scale == 0) {
        // Whole numbers stay exact as integers; beyond 64 bits, as their digits.
        bool ok = false;
        const qlonglong i = exact.toLongLong(&ok);
        if (ok)
            return sqlite3_result_int64(ctx, i);
        const QByteArray utf8 = exact.toUtf8();
        return sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // With places after the point the exact text is given to SQLite as the nearest double.
    sqlite3_result_double(ctx, exact.toDouble());
}

void fnCastDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QDateTime dt;
    bool hasTime = false;
    // A number is read through its text, so the integer 20261201 is read as the date "20261201".
    if (!tsql::readDate(textOf(argv[0]), dt, hasTime))
        return fail(ctx, QStringLiteral("Conversion failed when converting date and/or time "
                                        "from character string."));
    // Without the time, the result is always the "YYYY-MM-DD" form.
    const QByteArray utf8 = tsql::canonicalDate(dt, false).toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace

// The names and argument counts must match the calls rewriteCasts writes: t_cast_int with 2,
// t_cast_decimal with 3, t_cast_date with 1. The first failed registration throws with the
// connection's own message.
void registerCastFunctions(sqlite3* h) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function(h, "t_cast_int", 2, flags, nullptr, fnCastInt, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_create_function(h, "t_cast_decimal", 3, flags, nullptr, fnCastDecimal, nullptr,
                                nullptr) != SQLITE_OK ||
        sqlite3_create_function(h, "t_cast_date", 1, flags, nullptr, fnCastDate, nullptr,
                                nullptr) != SQLITE_OK)
        throw DbError(QStringLiteral("Не удалось зарегистрировать функции преобразования: %1")
                          .arg(QString::fromUtf8(sqlite3_errmsg(h))));
}

} // namespace db
