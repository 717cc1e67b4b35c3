/*
 * Test fixtures for the reconciliation window. CaseFolder builds a sample database in a temporary
 * directory and opens a connection of its own for the case rows, keeping any exception as an error
 * string instead of throwing. WindowCase points the configuration at a folder, builds the window
 * over its data module and recording boxes, sets the period and shows it. form clicks the
 * formation button, then waits for the finished signal and for the job to stop running. exec and
 * scalar run SQL through the data module's session.
 */
#include "window/tests/windowcase.h"

#include "widgets/datepicker.h"
#include "widgets/radiogroup.h"

#include "config/configfiles.h"
#include "db/batch.h"
#include "db/database.h"
#include "lib/sampledb.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <exception>

namespace {

// Numbers the connections so that each CaseFolder in the process gets a distinct connection name.
int folders = 0;

} // namespace

CaseFolder::CaseFolder() {
    try {
        sampledb::Options options;
        // The sample is created with a fixed today rather than the current date.
        options.today = QDate(2025, 6, 30);
        sampledb::create(dir_.path(), options);
        // The name is set only after create succeeds, so a failed folder keeps an empty name and
        // its destructor closes nothing.
        name_ = QStringLiteral("case-folder-%1").arg(++folders);
        connection_ = sampledb::open(dir_.path(), name_);
        rows_.useConnection(connection_);
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
    }
}

CaseFolder::~CaseFolder() {
    // The folder's own handles to the connection are dropped before the named connection is
    // closed.
    rows_.useConnection(QSqlDatabase());
    connection_ = QSqlDatabase();
    if (!name_.isEmpty())
        db::closeConnection(name_);
}

WindowCase::WindowCase(const QString& dir)
    : WindowCase(dir, CaseFolder::day(1), CaseFolder::day(31)) {}

WindowCase::WindowCase(const QString& dir, const QDate& first, const QDate& last) {
    // Set before the window is built, so anything reading configuration during construction sees
    // this directory.
    qputenv(config::kConfigDirVariable, dir.toLocal8Bit());
    window = std::make_unique<quillon::TfrmAct1N>(&dataModule, &boxes);
    window->FirstPicker->setDate(first);
    window->SecPicker->setDate(last);
    window->show();
}

bool WindowCase::form() {
    QSignalSpy finished(window.get(), &quillon::TfrmAct1N::FormationFinished);
    QTest::mouseClick(window->FormBtn, Qt::LeftButton);
    // A job not running right after the click means formation never started, and the wait is
    // skipped.
    return window->jobRunning() && waitFormation(finished);
}

bool WindowCase::waitFormation(QSignalSpy& finished) {
    // The signal may already have come during the click, and wait would then block for a second
    // one. The limit is two minutes.
    if (finished.count() == 0 && !finished.wait(120000))
        return false;
    // The job frees itself with its last hand-over.
    return QTest::qWaitFor([this] { return !window->jobRunning(); }, 5000);
}

void WindowCase::chooseFilter(int item) {
    QTest::mouseClick(window->FilterRG->button(item), Qt::LeftButton);
}

void WindowCase::exec(const QString& sql, const QVariantMap& values) {
    dataModule.call([&](quillon::DbSession& s) { db::exec(s.connection, sql, values); });
}

QVariant WindowCase::scalar(const QString& sql, const QVariantMap& values) {
    return dataModule.call([&](quillon::DbSession& s) {
        QSqlQuery q = db::exec(s.connection, sql, values);
        // No row gives an invalid QVariant.
        return q.next() ? q.value(0) : QVariant();
    });
}
