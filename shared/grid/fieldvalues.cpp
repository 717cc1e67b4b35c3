/*
 * Turns raw cell values into the type a field declares, guesses a field's type from its values,
 * and writes typed values as display text. convert() does the conversion, and isConverted() lets
 * callers skip values that already have the declared type; both rely on text readers that accept
 * ISO or day.month.year dates and numbers with space groups and a decimal comma. Formatter reads a
 * display format once into a pattern, a NumberPattern, a rounding threshold and a fast-path flag,
 * then writes each value by its type. Numbers are written Russian style by a hand-made routine,
 * and two shared static locales cover the cases it leaves.
 */
#include "grid/fieldvalues.h"

#include "export/valuetypes.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace grid::values {

namespace {

// Reads only the first ten characters, so a trailing time part is ignored. Tries ISO first, then
// dd.MM.yyyy, and gives an invalid QDate when neither fits.
QDate parseDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (d.isValid())
        return d;
    d = QDate::fromString(t.left(10), QStringLiteral("dd.MM.yyyy"));
    return d;
}

// Tries each form in turn and stops at the first valid one. A text holding only a date becomes
// that date at midnight, and anything else gives an invalid QDateTime.
QDateTime parseDateTime(const QString& text) {
    const QString t = text.trimmed();
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (!dt.isValid()) {
        const QDate d = parseDate(t);
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
}

// Strips plain, no-break and narrow no-break spaces, then turns the decimal comma into a point, so
// "1 234 567,89" becomes 1234567.89. A text with both a comma and a point, such as "1,234.5", ends
// up with two points and fails, setting *ok false.
double parseNumber(const QString& text, bool* ok) {
    QString t = text.trimmed();
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble(ok);
}

// Compiled once on first use. Anchored at both ends, it takes a date alone, or a date with a 'T'
// or space and hours:minutes, optional seconds and optional fractional seconds.
const QRegularExpression& isoDatePattern() {
    static const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    return re;
}

// Both locales are built once; the plain one omits group separators, for formats with no comma
// before the point.
const QLocale& russian(bool grouping) {
    static const QLocale grouped(QLocale::Russian, QLocale::Russia);
    static const QLocale plain = [] {
        QLocale l(QLocale::Russian, QLocale::Russia);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return grouping ? grouped : plain;
}

// The number written the Russian way ("-1 234 567,89"): a no-break space between groups of
// thousands and a decimal comma. Written by hand: the grid formats many thousands of cells
// when it searches, and this is several times faster than the locale's general routine.
QString russianNumber(double value, int decimals, bool grouping) {
    // The largest finite double prints 309 integer digits. With a sign, a point and at most 20
    // decimals that stays under 400, so the locale fallback runs only when snprintf reports an
    // error.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.*f", qBound(0, decimals, 20), value);
    if (length <= 0 || length >= int(sizeof buffer))
        return russian(grouping).toString(value, 'f', decimals);
    const char* p = buffer;
    QString out;
    out.reserve(length + length / 3 + 1);
    if (*p == '-') {
        out += QLatin1Char('-');
        ++p;
    }
    const char* point = std::strchr(p, '.');
    const int whole = point ? int(point - p) : int(std::strlen(p));
    // A no-break space goes before each digit that starts a group of three counted from the right.
    // For "1234567" (whole = 7) it goes before i = 1 and i = 4, giving "1 234 567".
    for (int i = 0; i < whole; ++i) {
        if (grouping && i > 0 && (whole - i) % 3 == 0)
            out += QChar(0x00A0);
        out += QLatin1Char(p[i]);
    }
    // With zero decimals, "%.0f" prints no point, so no comma is written.
    if (point) {
        out += QLatin1Char(',');
        out += QLatin1String(point + 1);
    }
    return out;
}

} // namespace

// An invalid QVariant counts as converted, while a valid but null one, such as a null QString,
// returns false and goes through convert(). Otherwise only the exact stored type passes, so an int
// value in an Integer field still needs converting to qlonglong.
bool isConverted(const QVariant& value, FieldType type) {
    if (!value.isValid())
        return true;
    if (value.isNull())
        return false;
    switch (type) {
    case FieldType::Auto:
        return true;
    case FieldType::Text:
        return value.typeId() == QMetaType::QString;
    case FieldType::Integer:
        return value.typeId() == QMetaType::LongLong;
    case FieldType::Number:
        return value.typeId() == QMetaType::Double;
    case FieldType::Date:
        return value.typeId() == QMetaType::QDate;
    case FieldType::DateTime:
        return value.typeId() == QMetaType::QDateTime;
    case FieldType::Boolean:
        return value.typeId() == QMetaType::Bool;
    }
    return false;
}

QVariant convert(const QVariant& value, FieldType type) {
    if (spreadsheet::isNullValue(value))
        return {};
    const int id = value.typeId();
    bool ok = true;
    switch (type) {
    case FieldType::Auto:
        return value;
    case FieldType::Text:
        return value.toString();
    // Floats round half away from zero via llround, so 2.5 gives 3 and -2.5 gives -3. Texts are
    // parsed as numbers and rounded the same way, and unreadable texts give null.
    case FieldType::Integer: {
        if (spreadsheet::isIntegerType(id) || id == QMetaType::Bool)
            return QVariant(value.toLongLong());
        if (spreadsheet::isFloatType(id))
            return QVariant(qint64(std::llround(value.toDouble())));
        const double d = parseNumber(value.toString(), &ok);
        return ok ? QVariant(qint64(std::llround(d))) : QVariant();
    }
    case FieldType::Number: {
        if (spreadsheet::isIntegerType(id) || spreadsheet::isFloatType(id) || id == QMetaType::Bool)
            return QVariant(value.toDouble());
        const double d = parseNumber(value.toString(), &ok);
        return ok ? QVariant(d) : QVariant();
    }
    case FieldType::Date: {
        if (id == QMetaType::QDate)
            return value;
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().date());
        const QDate d = parseDate(value.toString());
        return d.isValid() ? QVariant(d) : QVariant();
    }
    // A bare date becomes that day at midnight, which Formatter writes without a time when no own
    // pattern is set.
    case FieldType::DateTime: {
        if (id == QMetaType::QDateTime)
            return value;
        if (id == QMetaType::QDate)
            return QVariant(QDateTime(value.toDate(), QTime(0, 0)));
        const QDateTime dt = parseDateTime(value.toString());
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    // Strings are trimmed and lowercased: empty gives null, "0" and "false" give false, and any
    // other text gives true. Other types are true when their integer or boolean reading is
    // nonzero.
    case FieldType::Boolean: {
        if (id == QMetaType::QString) {
            const QString t = value.toString().trimmed().toLower();
            if (t.isEmpty())
                return {};
            return QVariant(t != QLatin1String("0") && t != QLatin1String("false"));
        }
        return QVariant(value.toLongLong() != 0 || value.toBool());
    }
    }
    return value;
}

// Each non-null value narrows the candidate types, and empty or all-null input gives Text. Once
// none of number, boolean, date-time or ISO text can still hold, the loop returns Text early.
// Afterwards the first flag still true wins, in the order Boolean, Integer, Number, Date,
// DateTime, ISO text. So integers mixed with doubles give Number, and QDate mixed with QDateTime
// gives DateTime.
FieldType detect(const std::vector<QVariant>& values) {
    bool any = false, allInt = true, allNum = true, allBool = true, allDate = true,
         allDateTime = true, allIsoText = true, isoWithTime = false;
    for (const QVariant& v : values) {
        if (spreadsheet::isNullValue(v))
            continue;
        any = true;
        const int id = v.typeId();
        const bool isInt = spreadsheet::isIntegerType(id);
        allInt = allInt && isInt;
        allNum = allNum && (isInt || spreadsheet::isFloatType(id));
        allBool = allBool && id == QMetaType::Bool;
        allDate = allDate && id == QMetaType::QDate;
        allDateTime = allDateTime && (id == QMetaType::QDateTime || id == QMetaType::QDate);
        // Once one value is not a matching text, the flag stays false. Any matching text longer
        // than ten characters carries a time, which turns the result from Date into DateTime.
        if (allIsoText) {
            allIsoText =
                id == QMetaType::QString && isoDatePattern().match(v.toString()).hasMatch();
            if (allIsoText && v.toString().size() > 10)
                isoWithTime = true;
        }
        if (!allNum && !allBool && !allDateTime && !allIsoText)
            return FieldType::Text;
    }
    if (!any)
        return FieldType::Text;
    if (allBool)
        return FieldType::Boolean;
    if (allInt)
        return FieldType::Integer;
    if (allNum)
        return FieldType::Number;
    if (allDate)
        return FieldType::Date;
    if (allDateTime)
        return FieldType::DateTime;
    if (allIsoText)
        return isoWithTime ? FieldType::DateTime : FieldType::Date;
    return FieldType::Text;
}

// Only the first ';' section counts. Grouping is any comma before the point, and decimals count
// the '0' or '#' characters right after it, up to the first other character. So "#,##0.00" gives
// grouping and 2, "0" gives neither, and "0.0##%" gives 3.
NumberPattern numberPattern(const QString& displayFormat) {
    NumberPattern p;
    const QString section = displayFormat.section(QLatin1Char(';'), 0, 0);
    const int point = section.indexOf(QLatin1Char('.'));
    p.grouping = section.left(point < 0 ? section.size() : point).contains(QLatin1Char(','));
    if (point >= 0) {
        for (int i = point + 1; i < section.size(); ++i) {
            const QChar c = section.at(i);
            if (c != QLatin1Char('0') && c != QLatin1Char('#'))
                break;
            ++p.decimals;
        }
    }
    return p;
}

// Text, Boolean and Auto get an empty format, and Formatter writes them by type alone.
QString defaultFormat(FieldType type) {
    switch (type) {
    case FieldType::Number:
        return QStringLiteral("#,##0.00");
    case FieldType::Integer:
        return QStringLiteral("0");
    case FieldType::Date:
        return QStringLiteral("dd.MM.yyyy");
    case FieldType::DateTime:
        return QStringLiteral("dd.MM.yyyy HH:mm:ss");
    default:
        return {};
    }
}

// Members are initialised in declaration order, which lets number_ read pattern_ and zero_ read
// number_. zero_ is half a unit of the last decimal shown: 0.005 for two decimals, 0.5 for none.
Formatter::Formatter(FieldType type, const QString& displayFormat)
    : type_(type), pattern_(displayFormat.isEmpty() ? defaultFormat(type) : displayFormat),
      ownPattern_(!displayFormat.isEmpty()), number_(numberPattern(pattern_)),
      zero_(0.5 * std::pow(10.0, -number_.decimals)),
      dayMonthYear_(pattern_ == QLatin1String("dd.MM.yyyy")) {}

QString Formatter::operator()(const QVariant& value) const {
    if (spreadsheet::isNullValue(value))
        return {};
    switch (type_) {
    case FieldType::Integer:
    case FieldType::Number: {
        // Integer fields with no decimals use the locale's integer routine; an Integer field with
        // decimals falls through to the double path.
        if (type_ == FieldType::Integer && number_.decimals == 0)
            return russian(number_.grouping).toString(value.toLongLong());
        // A stored double is read directly from the variant's data, which skips the general
        // conversion for each cell.
        double d = value.typeId() == QMetaType::Double
                       ? *static_cast<const double*>(value.constData())
                       : value.toDouble();
        // A value that rounds to zero is written without a minus sign.
        if (std::fabs(d) < zero_)
            d = 0.0;
        // Infinities and NaN are left to the locale, since the hand-made routine handles only
        // finite values.
        if (!std::isfinite(d))
            return russian(number_.grouping).toString(d, 'f', number_.decimals);
        return russianNumber(d, number_.decimals, number_.grouping);
    }
    case FieldType::Date: {
        const QDate date = value.toDate();
        // The fast path covers the exact dd.MM.yyyy pattern for four-digit years; other years and
        // patterns go through QDate::toString.
        if (dayMonthYear_ && date.isValid() && date.year() > 0 && date.year() < 10000) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", date.day(), date.month(),
                          date.year());
            return QString::fromLatin1(buffer);
        }
        return date.toString(pattern_);
    }
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // A date stored with a time of day holds only the date when the time is midnight.
        if (!ownPattern_ && dt.time() == QTime(0, 0))
            return Formatter(FieldType::Date, {})(QVariant(dt.date()));
        return dt.toString(pattern_);
    }
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("Да") : QStringLiteral("Нет");
    default:
        return value.toString();
    }
}

// Builds a new Formatter on every call, so code writing many cells of one field should keep a
// Formatter instead.
QString format(const QVariant& value, FieldType type, const QString& displayFormat) {
    return Formatter(type, displayFormat)(value);
}

} // namespace grid::values
