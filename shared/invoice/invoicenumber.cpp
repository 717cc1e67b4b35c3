#include "invoice/invoicenumber.h"

namespace invoice {

namespace {

constexpr int kLength = 25;
constexpr int kYearAt = 10, kYearDigits = 4;
constexpr int kNumberAt = 15, kNumberDigits = 10;

// The digits at `from` as a number; no value unless all `count` of them are ASCII digits.
std::optional<qint64> digitsAt(const QString& nsf, int from, int count) {
    if (nsf.size() != kLength || nsf[kYearAt - 1] != QLatin1Char('-') ||
        nsf[kNumberAt - 1] != QLatin1Char('-'))
        return std::nullopt;
    qint64 value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = nsf[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0'); // ten digits at most: far from the 64-bit limit
    }
    return value;
}

} // namespace

QString nsf(const QString& senderUnn, int year, qint64 number) {
    return QStringLiteral("%1-%2-%3")
        .arg(senderUnn)
        .arg(year, kYearDigits, 10, QLatin1Char('0'))
        .arg(number, kNumberDigits, 10, QLatin1Char('0'));
}

std::optional<qint64> nsfYear(const QString& nsf) {
    return digitsAt(nsf, kYearAt, kYearDigits);
}

std::optional<qint64> nsfNumber(const QString& nsf) {
    return digitsAt(nsf, kNumberAt, kNumberDigits);
}

QString fileName(const QString& nsf) {
    return QStringLiteral("invoice-") + nsf + QStringLiteral(".sgn.xml");
}

} // namespace invoice
