#pragma once

#include "grid/gridtypes.h"

#include <QList>

namespace quillet {

// The columns of the reconciliation grid DBGridEh1, in order: the result of qSF with its
// two-level titles.
QList<grid::GridColumn> act1nColumns();

} // namespace quillet
