/*
 * Keeps the hits of one search and the index of the one shown, which is -1 when there are none.
 * For -1 the accessors return a null key and an empty name.
 */
#include "window/logic/partnerhits.h"

namespace quillon {

void PartnerHits::assign(QList<partner::Partner> hits) {
    hits_ = std::move(hits);
    current_ = hits_.isEmpty() ? -1 : 0;
}

bool PartnerHits::prior() {
    if (!hasPrior())
        return false;
    --current_;
    return true;
}

bool PartnerHits::next() {
    if (!hasNext())
        return false;
    ++current_;
    return true;
}

QVariant PartnerHits::idPredpr() const {
    return current_ >= 0 ? QVariant(hits_.at(current_).idPredpr) : QVariant();
}

QString PartnerHits::namePredpr() const {
    return current_ >= 0 ? hits_.at(current_).namePredpr : QString();
}

} // namespace quillon
