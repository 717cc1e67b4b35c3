/*
 * Formats result rows as semicolon-separated UTF-8 lines. rowLine formats each value by the kind
 * at its position, falling back to Text past the end of kinds, and joins them; headerLine joins
 * the names as they are, unquoted.
 */
#include "cli/rowwriter.h"

#include <QDate>

namespace quillon {

namespace {

QString quoted(const QString& text) {
    // Only fields holding a separator, quote or line break are wrapped; for example a"b becomes
    // "a""b".
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

} // namespace

QString formatField(ColumnKind kind, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QString();
    switch (kind) {
    case ColumnKind::Money: {
        const QString text = QString::number(value.toDouble(), 'f', 2);
        // A small negative amount such as -0.004 rounds to -0.00, which is printed as 0.00.
        return text == QLatin1String("-0.00") ? QStringLiteral("0.00") : text;
    }
    case ColumnKind::Date:
        // A date column holding something other than a QDate is written as quoted text.
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        return quoted(value.toString());
    case ColumnKind::Flag:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ColumnKind::Integer:
        return QString::number(value.toLongLong());
    case ColumnKind::Text:
        return quoted(value.toString());
    }
    return QString();
}

QByteArray headerLine(const QStringList& columns) {
    return columns.join(QLatin1Char(';')).toUtf8() + '\n';
}

QByteArray rowLine(const QList<ColumnKind>& kinds, const QVariantList& values) {
    QString line;
    for (int i = 0; i < values.size(); ++i) {
        if (i)
            line += QLatin1Char(';');
        line += formatField(kinds.value(i, ColumnKind::Text), values[i]);
    }
    return line.toUtf8() + '\n';
}

} // namespace quillon
