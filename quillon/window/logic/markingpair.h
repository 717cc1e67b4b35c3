#pragma once

#include "engine/resultfilter.h"

#include <optional>

namespace quillon {

// The two boxes "пометить все" and "отменить все" work as a pair: the box whose state changed
// gives every row of the filter's class that has an invoice one tick, and the other box takes
// the opposite state of its own.
struct MarkingStep {
    ResultFilter filter = ResultFilter::All; // the class of rows
    bool tick = false;                       // Ch of those rows
    bool otherChecked = false;               // the other box's new state
};

// What a change of one box does: `markAll` for "пометить все", else "отменить все"; `ownChecked`
// and `otherChecked` the boxes' states after the change. Nothing while neither box is checked,
// before the first formation (`formed` false), or under "все документы".
std::optional<MarkingStep> markingStep(bool markAll, bool ownChecked, bool otherChecked,
                                       bool formed, int filterItem);

} // namespace quillon
