/*
 * Keeps one list per walk, fetched by partner::partnersLike. open_ and current_ decide whether a
 * call runs a new query or steps on.
 */
#include "data/partnersearch.h"

namespace quillet {

std::optional<partner::Partner> PartnerSearch::next(const QString& text) {
    if (!open_) {
        matches_ = partner::partnersLike(connection_, partner::containing(text));
        current_ = 0;
        open_ = true;
    }
    if (current_ >= matches_.size()) {
        // Resetting current_ while the walk stays open starts the same list again without a new
        // query.
        current_ = 0;
        return std::nullopt;
    }
    return matches_[current_++];
}

void PartnerSearch::close() {
    open_ = false;
    matches_.clear();
}

} // namespace quillet
