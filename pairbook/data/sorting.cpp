#include "sorting.h"

#include <QStringList>

namespace pairbook {

QString sortText(const QList<SortMark>& marks) {
    QStringList parts;
    for (const SortMark& m : marks)
        parts << m.field + (m.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    QString text = parts.join(QStringLiteral(", "));
    text.replace(QStringLiteral("DT"), QStringLiteral("kodSchetDT,  kodSubSchetDT"),
                 Qt::CaseSensitive);
    text.replace(QStringLiteral("KT"), QStringLiteral("kodSchetKT,  kodSubSchetKT"),
                 Qt::CaseSensitive);
    text.replace(QStringLiteral("Priznak"), QStringLiteral("prizn"), Qt::CaseSensitive);
    return text;
}

} // namespace pairbook
