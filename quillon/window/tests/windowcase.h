#pragma once

#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/ui/tfrmact1n.h"

#include "testing/caserows.h"

#include <QDate>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

// A sample folder with the reference data only, to which a test adds the few rows its case
// needs (sampledb::CaseRows, invoices of 2025) before a window opens over it.
class CaseFolder {
public:
    CaseFolder();
    ~CaseFolder();
    CaseFolder(const CaseFolder&) = delete;
    CaseFolder& operator=(const CaseFolder&) = delete;

    bool isValid() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    QString path() const { return dir_.path(); }
    // The rows of the case, on a connection of the folder's own.
    sampledb::CaseRows& rows() { return rows_; }

    // A day of the period the window forms: March 2025.
    static QDate day(int d) { return QDate(2025, 3, d); }

private:
    QTemporaryDir dir_;
    QString name_;
    QSqlDatabase connection_;
    sampledb::CaseRows rows_;
    QString error_;
};

// The reconciliation window over a folder, its period March 2025 unless given, its message
// boxes recorded.
struct WindowCase {
    explicit WindowCase(const QString& dir);
    WindowCase(const QString& dir, const QDate& first, const QDate& last);

    // Presses "Формирование" and waits for the job to end.
    bool form();
    // Waits for a formation already started to end and its job to free itself.
    bool waitFormation(QSignalSpy& finished);
    // Clicks an item of "Фильтр".
    void chooseFilter(int item);
    // A statement or a value on the window's own connection (its working tables).
    void exec(const QString& sql, const QVariantMap& values = {});
    QVariant scalar(const QString& sql, const QVariantMap& values = {});

    quillon::TSVDM dataModule;
    widgets::RecordingMessageBoxes boxes;
    std::unique_ptr<quillon::TfrmAct1N> window;
};
