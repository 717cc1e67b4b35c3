/*
 * Rewrites the sort clause of a list query's text for the sortable grid. `term` builds what goes
 * after ORDER BY, either an ordinal from `fieldOrdinal` or a quoted field name, and `reordered`
 * splices that term into the text. `listsColumn` checks a bracketed list of column numbers. The
 * functions share no state and work only on their arguments.
 */
#include "data/ordertext.h"

#include <QRegularExpression>

#include <algorithm>

namespace vatbook::ordertext {

bool listsColumn(const QString& columns, int column) {
    return columns.contains(QStringLiteral("[%1]").arg(column));
}

std::optional<QString> reordered(const QString& text, const QString& term, bool ascending) {
    const qsizetype at = text.indexOf(QLatin1String("ORDER BY"));
    if (at < 0)
        return std::nullopt;
    // The term is set as the query's text, which reads back with a line break at its end.
    QString out = text.left(at + 10) + term + QLatin1Char('\n');
    // The direction is appended after the line break, so it starts a line of its own. For example,
    // term "3" with `ascending` false ends the text with "3\n DESC".
    out += ascending ? QLatin1String(" ASC") : QLatin1String(" DESC");
    return out;
}

int fieldOrdinal(const QStringList& lines, const QString& fieldName) {
    QString all;
    for (const QString& line : lines)
        all += line.trimmed() + QLatin1Char(' ');
    // Both sides are upper-cased, so keywords and names match in any case: "select a, b from t"
    // with the name "b" gives 2.
    all = all.toUpper();
    const QString name = fieldName.toUpper();
    // A missing keyword or name leaves nothing before it, so no comma: the ordinal 1.
    const qsizetype from = all.indexOf(QLatin1String("FROM"));
    // When there is no FROM, `truncate(0)` empties the text, and the ordinal falls to 1.
    all.truncate(std::max<qsizetype>(from, 0));
    const qsizetype select = all.indexOf(QLatin1String("SELECT"));
    // Seven characters skip "SELECT" and the blank that the join put after it.
    all = select >= 0 ? all.mid(select + 7) : QString();
    const qsizetype field = name.isEmpty() ? -1 : all.indexOf(name);
    // The name is found as a plain substring. A name contained in an earlier field's name
    // therefore takes that field's position.
    all.truncate(std::max<qsizetype>(field, 0));
    return int(all.count(QLatin1Char(','))) + 1;
}

QString term(const QStringList& lines, const QString& fieldName, bool byOrdinal,
             const QString& quoter) {
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z_@#$][A-Za-z0-9_@#$]*$"));
    // This matches only an empty quoter or a single double quote.
    static const QRegularExpression quotes(QStringLiteral("^\"?$"));
    if (!plainName.match(fieldName).hasMatch())
        return QString();
    // With an ordinal the quoter is not checked, so any quoter is accepted.
    if (byOrdinal)
        return QString::number(fieldOrdinal(lines, fieldName));
    if (!quotes.match(quoter).hasMatch())
        return QString();
    return quoter + fieldName + quoter;
}

} // namespace vatbook::ordertext
