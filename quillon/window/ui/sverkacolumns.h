#pragma once

#include "grid/gridtypes.h"

#include <QList>

namespace quillon {

// The columns of the reconciliation grid SverkaDBGridEh, in order.
QList<grid::GridColumn> sverkaColumns();

} // namespace quillon
