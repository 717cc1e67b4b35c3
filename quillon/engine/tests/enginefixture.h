#pragma once

#include "engine/reconciliationengine.h"
#include "testing/caserows.h"

#include <QDate>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// A fresh sample database holding only the reference data (the own company 1 with its
// second registration 2, partners 101..113, where 111 pays through 101 and 112 has no payer;
// the pairs of tbSFSverka and the two VAT accounts of tbSFProvNDS), plus the few rows a case
// adds (sampledb::CaseRows). The period of the cases is March 2025; February 2025 is a closed
// month.
class EngineFixture : public sampledb::CaseRows {
public:
    EngineFixture();
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    static QDate day(int d) { return QDate(2025, 3, d); }

    QSqlDatabase& connection() { return connection_; }
    quillon::ReconciliationEngine& engine() { return *engine_; }
    QString dir() const { return dir_.path(); }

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
};
