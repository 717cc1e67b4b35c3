/*
 * Checks the chosen period and packs the window's choices into the selection batch's named
 * parameters.
 */
#include "engine/selectionparameters.h"

namespace quillon {

bool SelectionParameters::periodValid() const {
    return firstDate.isValid() && secDate.isValid() && secDate >= firstDate;
}

QVariantMap SelectionParameters::toBatchParameters() const {
    QVariantMap p;
    p.insert(QStringLiteral("NDSZero"), ndsZero ? 1 : 0);
    p.insert(QStringLiteral("FirstDate"), firstDate);
    p.insert(QStringLiteral("SecDate"), secDate);
    p.insert(QStringLiteral("IdPlat"),
             idPlat.isNull() ? QVariant(QMetaType::fromType<int>()) : QVariant(idPlat.toInt()));
    p.insert(QStringLiteral("PrVib"), prVib);
    p.insert(QStringLiteral("InclNDS"), inclNds ? 1 : 0);
    p.insert(QStringLiteral("IsklTara"), isklTara ? 1 : 0);
    return p;
}

} // namespace quillon
