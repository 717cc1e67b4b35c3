#include "window/data/tsvdm.h"

#include "engine/reconciliationengine.h"

#include "db/database.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QtDebug>

#include <sqlite3.h>

#include <exception>

namespace quillon {

namespace {

QString noConnection() {
    return QStringLiteral("Нет соединения с базой данных");
}

} // namespace

ReconciliationEngine& DbSession::requireEngine() {
    if (!engine)
        throw db::DbError(noConnection());
    return *engine;
}

const QSqlDatabase& DbSession::requireConnection() {
    if (!isOpen())
        throw db::DbError(noConnection());
    return connection;
}

TSVDM::TSVDM(QObject* parent) : QObject(parent), worker_(new QObject) {
    // A wait that goes on is told from the event loop; while the main thread waits in
    // call(), that call tells it.
    lockWait_.setLongWaitStarted([this] {
        QMetaObject::invokeMethod(
            this, [this] { showLockWaitNotice(false); }, Qt::QueuedConnection);
    });
    thread_.setObjectName(QStringLiteral("database"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

TSVDM::~TSVDM() {
    shutdown(true);
}

void TSVDM::post(std::function<void(DbSession&)> work) {
    ++pending_;
    QMetaObject::invokeMethod(
        worker_, [this, work = std::move(work)] { runPosted(work); }, Qt::QueuedConnection);
}

void TSVDM::runPosted(const std::function<void(DbSession&)>& work) {
    // A cancelled wait gave up its own work; the next one waits again, unless the program ends.
    if (!stopped_)
        lockWait_.rearm();
    try {
        work(session_);
    } catch (const std::exception& e) {
        qWarning("Database work failed: %s", e.what());
    } catch (...) {
        qWarning("Database work failed");
    }
    --pending_;
}

void TSVDM::waitForCall(const std::function<bool()>& done) {
    while (!done()) {
        if (lockWait_.waitedMs() >= db::LockWait::kNoticeAfterMs)
            showLockWaitNotice(true);
    }
}

void TSVDM::showLockWaitNotice(bool blocking) {
    if (noticeShown_ || !notice_ || !lockWait_.isWaiting())
        return;
    noticeShown_ = true;
    notice_(blocking);
    noticeShown_ = false;
}

void TSVDM::interrupt() {
    lockWait_.cancel();
    QMutexLocker lock(&handleMutex_);
    if (sqliteHandle_)
        sqlite3_interrupt(sqliteHandle_);
}

void TSVDM::shutdown(bool cancel) {
    if (stopped_)
        return;
    stopped_ = true;
    post([this](DbSession& session) { closeConnection(session); });
    // Quitting the thread drops what is still queued, so the queue drains first. An
    // interrupt between two statements of a batch is lost, so it is repeated meanwhile.
    while (isBusy()) {
        if (cancel)
            interrupt();
        QThread::msleep(20);
    }
    thread_.quit();
    thread_.wait();
}

void TSVDM::openConnection(DbSession& session) {
    closeConnection(session);
    session.connection = db::openFromConfig(QStringLiteral("BuhConnect.ini"),
                                            QString::fromLatin1(kConnectionName), &lockWait_);
    session.engine = std::make_unique<ReconciliationEngine>(session.connection);
    QMutexLocker lock(&handleMutex_);
    sqliteHandle_ = db::sqliteHandle(session.connection);
}

void TSVDM::closeConnection(DbSession& session) {
    {
        QMutexLocker lock(&handleMutex_);
        sqliteHandle_ = nullptr;
    }
    session.engine.reset();
    session.connection = QSqlDatabase();
    db::closeConnection(QString::fromLatin1(kConnectionName));
}

} // namespace quillon
