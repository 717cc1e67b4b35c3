/*
 * Turns the posting dialog's entries into values for the store's statements. An empty entry
 * becomes a null typed as int or as string. An entry that cannot be read yields no value in the
 * optional result. A failed write can also be classified as a duplicate. The functions are
 * independent of each other.
 */
#include "data/postingrules.h"

#include "db/dberror.h"

#include <QRegularExpression>

namespace vatbook::postingrules {

QVariant accountId(int tag) {
    // `QVariant(QMetaType)` makes a null of that type, not an invalid variant.
    return tag == -1 ? QVariant(QMetaType::fromType<int>()) : QVariant(tag);
}

QVariant analyticCode(const QVariant& keyValue) {
    const QString text = keyValue.isNull() ? QString() : keyValue.toString();
    if (text.isEmpty() || text == QLatin1String("NULL"))
        return QVariant(QMetaType::fromType<QString>());
    return text;
}

std::optional<int> rateSign(const QString& analyticText) {
    if (analyticText.isEmpty())
        return 0;
    // The order of the tests decides mixed texts: "10/20" gives 1, because "10" is tested first.
    if (analyticText.contains(QLatin1String("10")))
        return 1;
    if (analyticText.contains(QLatin1String("20")))
        return 2;
    if (analyticText.contains(QLatin1String("25")))
        return 3;
    return std::nullopt;
}

std::optional<int> noteNumber(const QString& text) {
    // For example, " -5 " gives -5, while "5a" and "" give nothing.
    static const QRegularExpression whole(QStringLiteral("^[ \\t]*([+-]?[0-9]+)[ \\t]*$"));
    const auto match = whole.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = match.captured(1).toInt(&ok);
    // The pattern allows any number of digits, so `toInt` still fails on an int overflow such as
    // "99999999999".
    if (!ok)
        return std::nullopt;
    return value;
}

QVariant rateId(const QString& text) {
    if (text.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    bool ok = false;
    const int id = text.toInt(&ok);
    // The box shows the id the database gave; the text goes on as a value all the same.
    return ok ? QVariant(id) : QVariant(text);
}

bool isDuplicate(const db::DbError& error) {
    if (error.message().contains(QLatin1String("Duplicate"), Qt::CaseInsensitive))
        return true;
    const QList<int> numbers = error.errorNumbers();
    return numbers.contains(2601) || numbers.contains(2627);
}

} // namespace vatbook::postingrules
