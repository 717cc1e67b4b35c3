/*
 * Decides whether a result row shows under the window's filter by its two difference values alone,
 * and maps a filter's text name to its enum value.
 */
#include "engine/resultfilter.h"

namespace quillon {

namespace {

bool isEmpty(const QVariant& v) {
    return v.isNull() || !v.isValid();
}

// A present, non-zero difference; a stored difference has two decimals.
bool isDifference(const QVariant& v) {
    // Rounding to kopecks makes tiny residues count as no difference: 0.004 gives qRound64(0.4) =
    // 0, while 0.01 gives 1.
    return !isEmpty(v) && qRound64(v.toDouble() * 100.0) != 0;
}

} // namespace

bool passesFilter(ResultFilter filter, const QVariant& rasBezNds, const QVariant& rasNds) {
    switch (filter) {
    case ResultFilter::All:
        return true;
    case ResultFilter::Matches:
        // A stored difference of 0.00 is not empty, so such a row passes neither Matches nor
        // Differences.
        return isEmpty(rasBezNds) && isEmpty(rasNds);
    case ResultFilter::Differences:
        return isDifference(rasBezNds) || isDifference(rasNds);
    }
    return true;
}

std::optional<ResultFilter> resultFilterFromName(const QString& name) {
    if (name == QLatin1String("all"))
        return ResultFilter::All;
    if (name == QLatin1String("matches"))
        return ResultFilter::Matches;
    if (name == QLatin1String("differences"))
        return ResultFilter::Differences;
    return std::nullopt;
}

} // namespace quillon
