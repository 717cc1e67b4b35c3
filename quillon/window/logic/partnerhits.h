#pragma once

#include "partner/partnerlist.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace quillon {

// The hits of one partner search and the one shown, as the search dialog's navigator steps
// through them: a new search shows its first hit; previous and next stop at the ends.
class PartnerHits {
public:
    void assign(QList<partner::Partner> hits);

    bool hasPrior() const { return current_ > 0; }
    bool hasNext() const { return current_ + 1 < hits_.size(); }
    // Steps to the previous or next hit; false (and nothing moves) at an end.
    bool prior();
    bool next();

    int count() const { return int(hits_.size()); }
    // The hit shown: its key (null when there is none) and its name (empty when none).
    QVariant idPredpr() const;
    QString namePredpr() const;

private:
    QList<partner::Partner> hits_;
    int current_ = -1;
};

} // namespace quillon
