#pragma once

#include "data/act1ndata.h"
#include "testing/caserows.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>

// A fresh sample database holding only the reference data (the own company 1 and its second
// registration 2 paid by it, partners 101..113, where 111 pays through 101 and 112 has no
// payer; the pairs of tbSFSverka), plus the few rows a case adds, and the window's database
// side on a connection of its own. The period of the cases is March 2025.
class BatchFixture : public sampledb::CaseRows {
public:
    BatchFixture();
    ~BatchFixture();
    BatchFixture(const BatchFixture&) = delete;
    BatchFixture& operator=(const BatchFixture&) = delete;

    static QDate day(int d) { return QDate(2025, 3, d); }

    QString dir() const { return dir_.path() + QStringLiteral("/db"); }
    quillet::Act1NData& data() { return data_; }

    // A note line of the host program's services (IdPrizLog 15, kind of service `service`):
    // its amount on 44.1/60.1 and, unless null, its VAT on 18.2/60.1 in another line, both
    // booked in the month of `date`. Returns the amount line's NumZap.
    int serviceLine(int partner, const QVariant& numDoc, const QVariant& numDocPart,
                    const QDate& date, double amount, const QVariant& vat, int service = 1);

    // Forms March 2025 for a partner (null: all).
    void form(const QVariant& partner = QVariant());

    // The result as the grid gets it (qSF), every column by name, in its order.
    QList<QVariantMap> result();
    // The rows of the working result table, every column by name.
    QList<QVariantMap> rows();

private:
    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase connection_;
    quillet::Act1NData data_;
};

// Every row of a query by column name.
QList<QVariantMap> allRows(QSqlQuery& query);
