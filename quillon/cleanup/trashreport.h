#pragma once

#include "cleanup/trashcleanup.h"

#include <QString>
#include <QStringList>

namespace quillon {

// The lines that report a finished clean-up: that it ended, and the two counts.
QStringList trashReportLines(const TrashCounts& counts);

// The same as the window's message: the lines joined by a line feed and a carriage return.
QString trashReportMessage(const TrashCounts& counts);

// What goes before the failure's own text when the clean-up fails.
QString trashErrorPrefix();

} // namespace quillon
