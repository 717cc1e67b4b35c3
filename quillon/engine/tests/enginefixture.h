#pragma once

#include "engine/reconciliationengine.h"

#include <QDate>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// A fresh sample database holding only the reference data (the own company 1 with its
// second registration 2, partners 101..113, where 111 pays through 101 and 112 has no payer;
// the pairs of tbSFSverka and the two VAT accounts of tbSFProvNDS), plus the few rows a case
// adds. The period of the cases is March 2025; February 2025 is a closed month.
class EngineFixture {
public:
    EngineFixture();
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    static QDate day(int d) { return QDate(2025, 3, d); }

    QSqlDatabase& connection() { return connection_; }
    quillon::ReconciliationEngine& engine() { return *engine_; }
    QString dir() const { return dir_.path(); }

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

    // Forms the reconciliation of March 2025 with the given switches over the defaults.
    void form(const QVariantMap& switches = {});
    quillon::SelectionParameters parameters(const QVariantMap& switches = {}) const;

    // The rows of #tbSver3 by Id1, every column by name.
    QList<QVariantMap> rows();

private:
    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase connection_;
    std::unique_ptr<quillon::ReconciliationEngine> engine_;
    int nextDoc_ = 1;
};
