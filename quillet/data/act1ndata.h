#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quillet {

// The database side of one reconciliation window: its own connection ADOConnection1, opened
// from line 1 of BuhConnect.ini, and the queries that run on it. The working tables are
// temporary tables of that connection, so the batch, the result and the export of one window
// see the same ones and no other window's. Everything runs on the thread that made the
// object, the host's user-interface thread; the connection goes with the object. Failures are
// db::DbError with the server's text (config::ConfigError for a configuration file).
class Act1NData {
public:
    Act1NData();
    ~Act1NData();
    Act1NData(const Act1NData&) = delete;
    Act1NData& operator=(const Act1NData&) = delete;

    // Closes the connection and opens it again from BuhConnect.ini; it stays closed on failure.
    void open();
    // Works on a connection opened elsewhere (the tests' databases).
    void attach(const QSqlDatabase& connection);
    void close();
    bool isOpen() const;

    const QSqlDatabase& connection() const { return connection_; }
    // The name of the Qt connection, one per window.
    const QString& name() const { return name_; }

    // The formation: the working tables made afresh (qCrT), then the selection batch qSFVib
    // for the period (both days inclusive) and the partner (IdPredpr, or null for all).
    void form(const QDate& firstDate, const QDate& secDate, const QVariant& idPlat);
    // Whether this connection holds working tables: before the first formation there is no
    // result to show or export.
    bool formed() const { return formed_; }

    // The result for the grid (qSF), run; nothing (an inactive query) before a formation.
    QSqlQuery result() const;
    // The agreeing invoices (qSFtrue), in the server's order, an invoice as often as it
    // stands; none before a formation.
    QStringList agreeingInvoices() const;
    // The marks of the export (qUpdSv): every goods document and invoice without a difference
    // is reconciled, except the groups of the invoices held back.
    void markReconciled(const QStringList& heldBack);

private:
    QString name_;
    QSqlDatabase connection_;
    bool ownConnection_ = false;
    bool formed_ = false;
};

// Whether a result row counts as a difference: an amount without VAT or a VAT difference that
// is there and not zero (the filter "Расхождения").
bool hasDifference(const QVariant& rasBezNds, const QVariant& rasNds);

} // namespace quillet
