/*
 * Rewrites the grid's sort text for the list's query: DT and KT become their account and
 * sub-account fields, Priznak becomes prizn, matched case-sensitively.
 */
#include "data/sorting.h"

namespace pairbook {

QString sortText(const QList<grid::SortMarking>& markers) {
    QString text = grid::sortText(markers);
    text.replace(QStringLiteral("DT"), QStringLiteral("kodSchetDT,  kodSubSchetDT"),
                 Qt::CaseSensitive);
    text.replace(QStringLiteral("KT"), QStringLiteral("kodSchetKT,  kodSubSchetKT"),
                 Qt::CaseSensitive);
    text.replace(QStringLiteral("Priznak"), QStringLiteral("prizn"), Qt::CaseSensitive);
    return text;
}

} // namespace pairbook
