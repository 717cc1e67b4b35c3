#pragma once

#include <QDate>
#include <QVariant>
#include <QVariantMap>

namespace quillon {

// The choices of the window that steer one reconciliation (the selection batch's parameters).
struct SelectionParameters {
    QDate firstDate;      // start of the period
    QDate secDate;        // end of the period, inclusive
    QVariant idPlat;      // one partner (its IdPredpr), or null for all partners
    bool ndsZero = false; // keep documents and invoices with zero VAT
    int prVib = 0;        // 0 all, 1 partners with invoices, 2 documents with invoices
    bool inclNds = false; // add corrections from accounting notes to goods documents
    bool isklTara = true; // take the tare out of a goods document's amount

    // True when the period is usable: both dates valid and the end not before the start.
    bool periodValid() const;

    // The named parameters of the batch (NDSZero, FirstDate, SecDate, IdPlat, PrVib, InclNDS,
    // IsklTara), dates as dates and switches as 0/1.
    QVariantMap toBatchParameters() const;
};

} // namespace quillon
