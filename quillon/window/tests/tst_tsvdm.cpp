// The data module's database thread: where work runs, in which order, and how it ends.
#include "window/tests/sampledata.h"

#include "window/data/tsvdm.h"

#include "config/configfiles.h"
#include "db/batch.h"
#include "db/dberror.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <atomic>

using namespace quillon;

// Each slot builds its own TSVDM, so no thread or queue carries over from one test to the next;
// only the sample folder is shared by all of them.
class TestTsvdm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void callRunsOnTheDatabaseThread();
    void callRethrowsTheFailure();
    void postedWorkRunsInOrder();
    void shutdownRunsWhatIsQueued();
    void shutdownWithCancelInterruptsAStatement();
    void callAfterShutdownFails();

private:
    std::unique_ptr<SampleData> sample_;
};

void TestTsvdm::initTestCase() {
    // The sample is made once for every slot, and a failure stops the run with the sample's own
    // error text.
    sample_ = std::make_unique<SampleData>(0);
    QVERIFY2(sample_->isValid(), qPrintable(sample_->error()));
    // The sample's folder goes into the configuration variable, so each TSVDM made below finds
    // that sample's files.
    qputenv(config::kConfigDirVariable, sample_->path().toLocal8Bit());
}

void TestTsvdm::callRunsOnTheDatabaseThread() {
    TSVDM dm;
    QThread* main = QThread::currentThread();
    // call() hands the lambda's return value back to the caller, so the thread pointer read inside
    // shows where the work ran.
    QThread* worker = dm.call([](DbSession&) { return QThread::currentThread(); });
    QVERIFY(worker != main);
    // The connection opened there is used there.
    dm.call([&dm](DbSession& s) { dm.openConnection(s); });
    // The connection opened by the previous call is used here from the same database thread.
    const int one = dm.call([](DbSession& s) {
        QSqlQuery q = db::exec(s.connection, "SELECT 1");
        return q.next() ? q.value(0).toInt() : 0;
    });
    QCOMPARE(one, 1);
    // isOpen is also asked on the database thread, where the session lives.
    QVERIFY(dm.call([](DbSession& s) { return s.isOpen(); }));
}

void TestTsvdm::callRethrowsTheFailure() {
    TSVDM dm;
    dm.call([&dm](DbSession& s) { dm.openConnection(s); });
    // The DbError thrown inside the lambda reaches the caller of call() on the main thread.
    QVERIFY_THROWS_EXCEPTION(db::DbError, dm.call([](DbSession& s) {
        db::exec(s.connection, "SELECT * FROM NoSuchTable");
        return 0;
    }));
    // The thread goes on working after a failure.
    QCOMPARE(dm.call([](DbSession&) { return 7; }), 7);
}

void TestTsvdm::postedWorkRunsInOrder() {
    TSVDM dm;
    QList<int> order; // touched on the database thread only until call() returns
    for (int i = 0; i < 20; ++i)
        dm.post([&order, i](DbSession&) { order << i; });
    // This call() is queued behind all 20 posted items, so they have all run when it returns;
    // copying order inside the lambda reads it on the thread that wrote it.
    const QList<int> seen = dm.call([&order](DbSession&) { return order; });
    QList<int> expected;
    for (int i = 0; i < 20; ++i)
        expected << i;
    QCOMPARE(seen, expected);
}

void TestTsvdm::shutdownRunsWhatIsQueued() {
    // The counter is atomic because the database thread increments it while the main thread reads
    // it afterwards.
    std::atomic<int> done{0};
    {
        TSVDM dm;
        dm.post([&done](DbSession&) {
            // The first item sleeps, so the second is still queued when shutdown(false) is called.
            QThread::msleep(100);
            ++done;
        });
        dm.post([&done](DbSession&) { ++done; });
        // shutdown(false) waits for both queued items to run before it returns.
        dm.shutdown(false);
        QVERIFY(!dm.isBusy());
    }
    // The count is read after dm is destroyed: 2 means no queued item was dropped and none ran
    // twice.
    QCOMPARE(done.load(), 2);
}

void TestTsvdm::shutdownWithCancelInterruptsAStatement() {
    TSVDM dm;
    dm.call([&dm](DbSession& s) { dm.openConnection(s); });
    std::atomic<bool> started{false};
    std::atomic<bool> interrupted{false};
    // The statement runs on the database thread; post() returns at once, so the main thread can
    // cancel it.
    dm.post([&](DbSession& s) {
        started = true;
        try {
            // Counts far beyond what finishes in the test's time.
            db::exec(s.connection, "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                   "FROM c WHERE x < 4000000000) SELECT COUNT(*) FROM c");
        } catch (const db::DbError&) {
            // Reached only if exec throws, which is how a cancelled statement is expected to end.
            interrupted = true;
        }
    });
    // QTRY_VERIFY spins the event loop until the job has begun; the 50 ms wait then lets the
    // statement get under way before the cancel.
    QTRY_VERIFY(started.load());
    QTest::qWait(50);
    QElapsedTimer clock;
    clock.start();
    // shutdown(true) has to interrupt the running statement; uninterrupted, the count would run
    // far beyond the 10-second bound.
    dm.shutdown(true);
    QVERIFY(clock.elapsed() < 10000);
    // Set only in the job's catch, so true shows the statement ended with an error instead of
    // finishing.
    QVERIFY(interrupted.load());
}

void TestTsvdm::callAfterShutdownFails() {
    TSVDM dm;
    dm.shutdown(false);
    // After shutdown no thread takes work, so call() throws DbError instead of blocking.
    QVERIFY_THROWS_EXCEPTION(db::DbError, dm.call([](DbSession&) { return 1; }));
    dm.shutdown(true); // a second time is harmless
}

QTEST_MAIN(TestTsvdm)
#include "tst_tsvdm.moc"
