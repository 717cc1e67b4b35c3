#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace sampledb {

// What a signed invoice file shows.
struct InvoiceXml {
    QString nsf;
    int documentType = 1; // 1 original, 2 additional, 3 corrected
    QString earlierNsf;   // types 2 and 3
    QDate dateIssuance, dateTransaction;
    QString senderUnn, senderName, recipientUnn, recipientName;
    struct Document {
        QString number, seria;
        QDate date;
    };
    QList<Document> documents;
    struct Line {
        QString name;
        long long cost = 0, vat = 0; // kopecks
        QString rate;                // "20", "10", "calculated", "no_vat"
    };
    QList<Line> lines;
    long long totalCost = 0, totalVat = 0;
};

// Writes the invoice's file (invoice::fileName) into `folder`; once the file is made, its path goes
// to `written` (when given), also when writing it fails then. Throws sampledb::Error.
void writeInvoiceFile(const QString& folder, const InvoiceXml& invoice,
                      QStringList* written = nullptr);

// Money in kopecks as the text "123.45".
QString moneyText(long long kopecks);

} // namespace sampledb
