// The partner search of the reconciliation window.
#include "window/ui/tfrmact1n.h"

#include "window/ui/tfrmsearch.h"

namespace quillon {

void TfrmAct1N::FindBtnClick() {
    // A fresh dialog each time: an empty text and the search by name.
    TfrmSearch dialog(
        dataModule_, boxes_,
        [this](const QVariant& idPredpr, const QString& namePredpr) {
            setPartner(idPredpr, namePredpr);
        },
        this);
    dialog.exec();
}

} // namespace quillon
