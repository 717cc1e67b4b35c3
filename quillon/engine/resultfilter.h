#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace quillon {

// The filters of the reconciliation's result ("все документы", "совпадения",
// "расхождения"), in the order of the window's radio group.
enum class ResultFilter { All = 0, Matches = 1, Differences = 2 };

// Whether a result row with these differences passes the filter. Matches: both differences
// empty. Differences: at least one difference present and not zero.
bool passesFilter(ResultFilter filter, const QVariant& rasBezNds, const QVariant& rasNds);

// The filter named "all", "matches" or "differences"; nothing for any other text.
std::optional<ResultFilter> resultFilterFromName(const QString& name);

} // namespace quillon
