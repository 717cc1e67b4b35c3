#include "tsvdm.h"

#include "reconciliationengine.h"

#include "db/database.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QtDebug>

#include <sqlite3.h>

#include <exception>

quillon::ReconciliationEngine& DbSession::requireEngine() {
    if (!engine)
        throw db::DbError(QStringLiteral("Нет соединения с базой данных"));
    return *engine;
}

TSVDM::TSVDM(QObject* parent) : QObject(parent), m_worker(new QObject) {
    // A wait that goes on is told from the event loop; while the main thread waits in
    // call(), that call tells it.
    m_lockWait.setLongWaitStarted([this] {
        QMetaObject::invokeMethod(
            this, [this] { showLockWaitNotice(false); }, Qt::QueuedConnection);
    });
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

TSVDM::~TSVDM() {
    shutdown(true);
}

void TSVDM::post(std::function<void(DbSession&)> work) {
    ++m_pending;
    QMetaObject::invokeMethod(
        m_worker, [this, work = std::move(work)] { runPosted(work); }, Qt::QueuedConnection);
}

void TSVDM::runPosted(const std::function<void(DbSession&)>& work) {
    // A cancelled wait gave up its own work; the next one waits again, unless the program ends.
    if (!m_stopped)
        m_lockWait.rearm();
    try {
        work(m_session);
    } catch (const std::exception& e) {
        qWarning("Database work failed: %s", e.what());
    } catch (...) {
        qWarning("Database work failed");
    }
    --m_pending;
}

void TSVDM::waitForCall(const std::function<bool()>& done) {
    while (!done()) {
        if (m_lockWait.waitedMs() >= db::LockWait::kNoticeAfterMs)
            showLockWaitNotice(true);
    }
}

void TSVDM::showLockWaitNotice(bool blocking) {
    if (m_noticeShown || !m_notice || !m_lockWait.isWaiting())
        return;
    m_noticeShown = true;
    m_notice(blocking);
    m_noticeShown = false;
}

void TSVDM::interrupt() {
    m_lockWait.cancel();
    QMutexLocker lock(&m_handleMutex);
    if (m_sqliteHandle)
        sqlite3_interrupt(m_sqliteHandle);
}

void TSVDM::shutdown(bool cancel) {
    if (m_stopped)
        return;
    m_stopped = true;
    post([this](DbSession& session) { closeConnection(session); });
    // Quitting the thread drops what is still queued, so the queue drains first. An
    // interrupt between two statements of a batch is lost, so it is repeated meanwhile.
    while (isBusy()) {
        if (cancel)
            interrupt();
        QThread::msleep(20);
    }
    m_thread.quit();
    m_thread.wait();
}

void TSVDM::openConnection(DbSession& session) {
    closeConnection(session);
    session.connection = db::openFromConfig(QStringLiteral("BuhConnect.ini"),
                                            QString::fromLatin1(kConnectionName), &m_lockWait);
    session.engine = std::make_unique<quillon::ReconciliationEngine>(session.connection);
    QMutexLocker lock(&m_handleMutex);
    m_sqliteHandle = db::sqliteHandle(session.connection);
}

void TSVDM::closeConnection(DbSession& session) {
    {
        QMutexLocker lock(&m_handleMutex);
        m_sqliteHandle = nullptr;
    }
    session.engine.reset();
    session.connection = QSqlDatabase();
    db::closeConnection(QString::fromLatin1(kConnectionName));
}
