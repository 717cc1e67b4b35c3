/*
 * Lists the result query's columns with their kinds and turns the values the database returns into
 * one form, whatever the engine. resultColumnKind picks a kind by column name. normaliseResultCell
 * converts a raw db::Cell directly when its type already fits the kind, and hands every other case
 * to normaliseResultValue. Both round money with the same kopeck helper and parse date text with
 * the same ISO reader, so a value ends the same whichever path it takes.
 */
#include "engine/resultset.h"

#include "db/rowreader.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <cmath>

namespace quillon {

namespace {

// "YYYY-MM-DD", with or without the time of day, as SQLite keeps dates.
bool isoDate(const char* text, int size, QDate& date) {
    // The text needs at least ten characters with dashes at positions 4 and 7, and anything after
    // the tenth, such as a time, is ignored. The size check comes first so the indexed reads stay
    // inside the text.
    if (size < 10 || text[4] != '-' || text[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            // Digits build up part by part, so "2025-03-05" gives 2025, 3 and 5.
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    date = QDate(parts[0], parts[1], parts[2]);
    // A well-formed but impossible day such as 2025-02-30 fails here.
    return date.isValid();
}

// An amount to the kopeck, without a negative zero.
double kopeckValue(double amount) {
    const double rounded = std::round(amount * 100.0) / 100.0;
    // -0.001 rounds to -0.0, which compares equal to 0.0 and is replaced with a plain zero.
    return rounded == 0.0 ? 0.0 : rounded;
}

} // namespace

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
    // Any column not listed, such as NSF, NumDoc or the names, is Text.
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
    case ColumnKind::Money:
        // The server may hand decimals over as text; the kopecks are what counts.
        return kopeckValue(value.toDouble());
    case ColumnKind::Date: {
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        // SQLite keeps ISO-8601 text, with or without the time of day.
        const QByteArray text = value.toString().toLatin1();
        QDate date;
        // Text that is not an ISO date comes back unchanged rather than as null.
        return isoDate(text.constData(), int(text.size()), date) ? QVariant(date) : value;
    }
    case ColumnKind::Text:
        return value.toString();
    }
    return value;
}

QVariant normaliseResultCell(ColumnKind kind, const db::Cell& cell) {
    using Type = db::Cell::Type;
    switch (cell.type) {
    case Type::Null:
        return QVariant();
    case Type::Real:
        if (kind == ColumnKind::Money)
            return kopeckValue(cell.real);
        break;
    case Type::Integer:
        if (kind == ColumnKind::Integer)
            return cell.integer;
        if (kind == ColumnKind::Flag)
            return cell.integer != 0;
        break;
    case Type::Text:
        if (kind == ColumnKind::Text)
            return QString::fromUtf8(cell.utf8, cell.size);
        if (kind == ColumnKind::Date) {
            QDate date;
            if (isoDate(cell.utf8, cell.size, date))
                return date;
        }
        break;
    case Type::Other:
        break;
    }
    // Only the pairs whose stored type already fits the kind are converted above. Anything else,
    // such as Money stored as Integer or Text, comes here through the QVariant path.
    return normaliseResultValue(kind, cell.toVariant());
}

} // namespace quillon
