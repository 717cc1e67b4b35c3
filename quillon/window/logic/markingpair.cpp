#include "window/logic/markingpair.h"

#include "window/logic/act1nrules.h"

namespace quillon {

std::optional<MarkingStep> markingStep(bool markAll, bool ownChecked, bool otherChecked,
                                       bool formed, int filterItem) {
    if (!ownChecked && !otherChecked)
        return std::nullopt;
    if (!formed)
        return std::nullopt;
    const ResultFilter filter = resultFilterFor(filterItem);
    if (filter == ResultFilter::All)
        return std::nullopt;
    // A box checked gives its own tick; a box unchecked while the other is checked gives the
    // other's tick and leaves that one checked.
    return MarkingStep{filter, markAll == ownChecked, !ownChecked};
}

} // namespace quillon
