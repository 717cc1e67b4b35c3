#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <cmath>

// Short texts of the values of a result row, so that a failing comparison reads plainly.
inline QString money(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("null");
    const double r = std::round(v.toDouble() * 100.0) / 100.0;
    return QString::number(r == 0.0 ? 0.0 : r, 'f', 2);
}

inline QString text(const QVariant& v) {
    return v.isNull() ? QStringLiteral("null") : v.toString();
}

// The rows whose column holds the value (compared as text).
inline QList<QVariantMap> where(const QList<QVariantMap>& rows, const QString& column,
                                const QVariant& value) {
    QList<QVariantMap> out;
    for (const QVariantMap& r : rows)
        if (text(r.value(column)) == text(value))
            out << r;
    return out;
}
