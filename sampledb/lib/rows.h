#pragma once

#include "lib/referencedata.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Adding the rows a test case needs to a sample database, through the suite's connection
// (sampledb::open). Amounts are in roubles; every function throws db::DbError.
namespace sampledb::rows {

// A goods document with its sum lines on the reference accounts. Incoming (9): the amount on
// 41.1/60.1, the tare on 41.3/60.1, the VAT on 18.1/60.1; outgoing (10): the mirror pairs
// 60.1/41.1, 60.1/41.3, 60.1/18.1. Zero amounts give no line.
struct GoodsDocument {
    int idDoc = 0; // 0: the next free key
    int tipDoc = 9;
    int partner = ref::kPartner; // IdPredprPar
    QString number;
    QDate date;
    QString seria;
    double amount = 0; // without VAT and tare
    double vat = 0;
    double tare = 0; // also kept in Tara1
    int goodsReport = ref::kGoodsReportShop;
    QVariant sv = 0;
    QString nsf;
};
int addGoodsDocument(const QSqlDatabase& c, const GoodsDocument& d); // returns IdDoc

// One sum line more on a goods document.
void addSumLine(const QSqlDatabase& c, int idDoc, int debit, int credit, double summ);

// One accounting-note line (a posting of tbSpravka).
struct NoteLine {
    int numBuhSpr = 100;
    QDate mes;
    QString numDoc;
    QDate dataDoc;
    QString numDocPart;
    QDate dataDocPart;
    int predpr = ref::kPartner;
    int debit = ref::kAcc44_1;
    int credit = ref::kAcc60_1;
    QString auDt, auKt;
    double summ = 0;
    int prizRej = 1;
    QVariant idPrizLog, idNameUsl;
    QVariant sv = 0;
    QString nsf;
    int currency = ref::kCurrencyByn;
};
int addNoteLine(const QSqlDatabase& c, const NoteLine& n); // returns NumZap

struct InvoiceDocument {
    QString number;
    QDate date;
    QString seria;
};

// A VAT line of an invoice (roster): rate type 1 with Rate 10, 20 or 25; 4 calculated rate.
struct VatLine {
    int rateType = 1;
    QVariant rate = 20;
    double cost = 0;
    double vat = 0;
};

// An electronic invoice with the documents it names, its VAT lines and its status row.
struct Invoice {
    int sender = ref::kPartner;
    int recipient = ref::kOwnCompany;
    long long number = 0; // 0: one more than the sender's highest number of the year
    int year = 0;         // 0: the year of the transaction date
    int type = 1;
    QString earlier; // the NSF named by types 2 and 3
    QDate transaction;
    double cost = 0; // TotalCost; TotalCostVat is cost + vat
    double vat = 0;
    QList<InvoiceDocument> documents;
    QList<VatLine> lines; // empty: one line of rate 20 with cost and vat
    QVariant status = 2;  // history.InvStatus; null for none
    int sv = 0;
};
QString addInvoice(const QSqlDatabase& c, const Invoice& i); // returns the invoice's NSF

} // namespace sampledb::rows
