#pragma once

#include "grid/sortmarking.h"

#include <QList>
#include <QString>

namespace pairbook {

// The sort text for the marked columns of the list (grid::sortText), then DT and KT widened
// to the account and sub-account fields and Priznak replaced by prizn. The direction of DT or
// KT therefore falls on the sub-account only: the account code before it carries none and so
// stays ascending. Empty for no marks.
QString sortText(const QList<grid::SortMarking>& markers);

} // namespace pairbook
