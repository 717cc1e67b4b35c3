#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace pairbook {

// One entry of the directory tbSFSverka with the codes of its two accounts; a code is null
// when its account is no longer in the chart.
struct PairRow {
    int id = 0;    // idSFSverka
    QVariant dtId; // idSchetSubSchetDT
    QVariant ktId; // idSchetSubSchetKT
    bool prizn = false;
    QVariant kodSchetDT, kodSubSchetDT;
    QVariant kodSchetKT, kodSubSchetKT;

    QString dt() const;
    QString kt() const;
    // "Товар" for goods amounts, "НДС" for VAT.
    QString priznak() const;

    // The fields of the directory list, as the grid and its sort texts name them.
    static QStringList fieldNames();
    // The row's values in the order of fieldNames().
    QVariantList values() const;
};

} // namespace pairbook
