#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace sampledb {

// The few rows a test case adds to a sample database that holds the reference data only
// (sampledb::create with no documents): goods documents, accounting-note lines and invoices
// to the own company, written through the suite's database layer on a connection opened by
// sampledb::open. Invoices are of the year 2025.
class CaseRows {
public:
    CaseRows() = default;
    explicit CaseRows(const QSqlDatabase& connection) : rows_(connection) {}

    void useConnection(const QSqlDatabase& connection) { rows_ = connection; }

    // Runs one statement of the suite's subset with parameters.
    void exec(const QString& sql, const QVariantMap& parameters = {});
    QVariant scalar(const QString& sql, const QVariantMap& parameters = {});

    // A goods document: its goods amount on the pair 41.1/60.1 (incoming) or 60.1/41.1
    // (outgoing) and its VAT on 18.1/60.1 or 60.1/18.1; no VAT line when `vat` is null.
    int goods(int partner, const QString& number, const QDate& date, double amount,
              const QVariant& vat, int direction = 9);
    void setGoods(int idDoc, const QString& column, const QVariant& value);
    // One more sum line of a document on the given accounts.
    void goodsLine(int idDoc, int debit, int credit, double amount);

    // A line of an accounting note; returns its NumZap.
    int noteLine(int partner, const QVariant& numDocPart, const QVariant& numDoc, const QDate& date,
                 const QDate& month, int debit, int credit, double amount);
    void setNote(int numZap, const QString& column, const QVariant& value);

    // An invoice to the own company, with its status row and the document it names
    // (none when `docNumber` is null). Returns its NSF.
    QString invoice(int sender, qint64 number, const QVariant& docNumber, const QDate& docDate,
                    double cost, double vat, const QDate& transaction = QDate(), int type = 1,
                    const QVariant& earlier = QVariant(), int status = 1);
    void setInvoice(int sender, qint64 number, const QString& column, const QVariant& value);
    void setStatus(int sender, qint64 number, int status);
    void document(int sender, qint64 number, const QString& docNumber, const QDate& docDate);
    void roster(int sender, qint64 number, int rateType, int rate, double vat);

    static QString nsf(const QString& unn, qint64 number, int year = 2025);

private:
    QSqlDatabase rows_;
    int nextDoc_ = 1;
};

} // namespace sampledb
