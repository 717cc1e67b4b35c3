#pragma once

#include <QList>
#include <QString>

namespace pairbook {

// A sort-marked column of the list: its field name and the direction its marker shows.
struct SortMark {
    QString field;
    bool ascending = true;
};

// The sort text for the marked columns in marking order: "field ASC|DESC" joined by ", ",
// then DT and KT widened to the account and sub-account fields and Priznak replaced by
// prizn. The direction of DT or KT therefore falls on the sub-account only: the account code
// before it carries none and so stays ascending. Empty for no marks.
QString sortText(const QList<SortMark>& marks);

} // namespace pairbook
