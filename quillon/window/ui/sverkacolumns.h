#pragma once

#include "gridtypes.h"

#include <QList>

// The columns of the reconciliation grid SverkaDBGridEh, in order.
QList<grid::GridColumn> sverkaColumns();
