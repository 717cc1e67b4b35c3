/*
 * Turns a pair row into a flat value list whose order matches fieldNames. Three of the values are
 * derived texts: the DT and KT account texts and a label chosen by prizn.
 */
#include "data/pairrow.h"

#include "data/accounts.h"

namespace pairbook {

QString PairRow::dt() const {
    return accountText(kodSchetDT, kodSubSchetDT);
}

QString PairRow::kt() const {
    return accountText(kodSchetKT, kodSubSchetKT);
}

QString PairRow::priznak() const {
    return prizn ? QStringLiteral("НДС") : QStringLiteral("Товар");
}

QStringList PairRow::fieldNames() {
    return {QStringLiteral("DTid"),
            QStringLiteral("KTid"),
            QStringLiteral("prizn"),
            QStringLiteral("idSFSverka"),
            QStringLiteral("DT"),
            QStringLiteral("KT"),
            QStringLiteral("Priznak"),
            QStringLiteral("kodSchetDT"),
            QStringLiteral("kodSubSchetDT"),
            QStringLiteral("kodSchetKT"),
            QStringLiteral("kodSubSchetKT")};
}

QVariantList PairRow::values() const {
    // These 11 values follow the order and count of fieldNames, so a field added to one list must
    // be added to the other at the same position.
    return {dtId,      ktId,       prizn,         id,         dt(),         kt(),
            priznak(), kodSchetDT, kodSubSchetDT, kodSchetKT, kodSubSchetKT};
}

} // namespace pairbook
