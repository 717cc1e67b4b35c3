#pragma once

#include <QVariant>

namespace vatbook {

// One VAT posting as the add and change statements write it; a null value is stored as null.
struct Posting {
    QVariant idDT;    // debit account (idSchetSubSchet)
    QVariant idKT;    // credit account
    QVariant AUDT;    // debit analytic code, text
    QVariant AUKT;    // credit analytic code, text
    int PrNDS = 0;    // rate sign 0..3
    int NumSpr = 0;   // number of the accounting note
    QVariant IdNDSDt; // VAT rate id of the debit analytic
    QVariant IdNDSKt; // VAT rate id of the credit analytic
};

} // namespace vatbook
