#include "resultset.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <cmath>

namespace quillon {

const QStringList& resultColumns() {
    static const QStringList columns = {
        QStringLiteral("Id1"),          QStringLiteral("ch"),
        QStringLiteral("NSF"),          QStringLiteral("NamePredpr"),
        QStringLiteral("UNN"),          QStringLiteral("NumDoc"),
        QStringLiteral("DateDoc"),      QStringLiteral("SumBezNDSsf"),
        QStringLiteral("SumBezNDS"),    QStringLiteral("SumNDSsf"),
        QStringLiteral("SumNDS"),       QStringLiteral("SumSNDSsf"),
        QStringLiteral("SumSNDS"),      QStringLiteral("RasBezNDS"),
        QStringLiteral("RasNDS"),       QStringLiteral("chColor"),
        QStringLiteral("NamePredprOb"), QStringLiteral("Seria"),
        QStringLiteral("SeriaSf"),      QStringLiteral("Tara"),
        QStringLiteral("invoice"),      QStringLiteral("dateTransaction"),
    };
    return columns;
}

ColumnKind resultColumnKind(const QString& column) {
    static const QHash<QString, ColumnKind> kinds = {
        {QStringLiteral("Id1"), ColumnKind::Integer},
        {QStringLiteral("ch"), ColumnKind::Flag},
        {QStringLiteral("chColor"), ColumnKind::Flag},
        {QStringLiteral("DateDoc"), ColumnKind::Date},
        {QStringLiteral("dateTransaction"), ColumnKind::Date},
        {QStringLiteral("SumBezNDSsf"), ColumnKind::Money},
        {QStringLiteral("SumBezNDS"), ColumnKind::Money},
        {QStringLiteral("SumNDSsf"), ColumnKind::Money},
        {QStringLiteral("SumNDS"), ColumnKind::Money},
        {QStringLiteral("SumSNDSsf"), ColumnKind::Money},
        {QStringLiteral("SumSNDS"), ColumnKind::Money},
        {QStringLiteral("RasBezNDS"), ColumnKind::Money},
        {QStringLiteral("RasNDS"), ColumnKind::Money},
        {QStringLiteral("Tara"), ColumnKind::Money},
    };
    return kinds.value(column, ColumnKind::Text);
}

QVariant normaliseResultValue(ColumnKind kind, const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return QVariant();
    switch (kind) {
    case ColumnKind::Integer:
        return value.toLongLong();
    case ColumnKind::Flag:
        return value.toInt() != 0;
    case ColumnKind::Money: {
        // The server may hand decimals over as text; the kopecks are what counts.
        const double rounded = std::round(value.toDouble() * 100.0) / 100.0;
        return rounded == 0.0 ? 0.0 : rounded;
    }
    case ColumnKind::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // SQLite keeps ISO-8601 text, with or without the time of day.
        const QString text = value.toString();
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        return date.isValid() ? QVariant(date) : value;
    }
    case ColumnKind::Text:
        return value.toString();
    }
    return value;
}

} // namespace quillon
