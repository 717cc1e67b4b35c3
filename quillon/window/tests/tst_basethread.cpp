// The frame of every background job: whatever the job's work does, the window is unlocked
// again and a failure is shown.
#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/jobs/tbasethread.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QWidget>

#include <stdexcept>

using namespace quillon;

namespace {

// Where the work throws: not at all, before BeginFrame, after it, or with a value that is not a
// std::exception.
enum class Failure { None, BeforeFrame, InsideFrame, Unknown };

// A job whose work fails the way a test asks.
class FailingJob : public TBaseThread {
public:
    FailingJob(Failure failure, QWidget* top, QWidget* bottom, QWidget* grid, TSVDM* dm,
               widgets::MessageBoxes* boxes)
        : TBaseThread(true, nullptr, nullptr, top, bottom, grid, dm, boxes), failure_(failure) {}

protected:
    void Execute(DbSession&) override {
        if (failure_ == Failure::BeforeFrame)
            throw std::runtime_error("сбой до начала");
        BeginFrame(QStringLiteral("Работа ..."));
        if (failure_ == Failure::InsideFrame)
            throw std::runtime_error("сбой в работе");
        if (failure_ == Failure::Unknown)
            throw 42;
        EndFrame();
    }

private:
    Failure failure_;
};

} // namespace

// Registers Failure so that QTest data columns and QFETCH can carry it.
Q_DECLARE_METATYPE(Failure)

class TestBaseThread : public QObject {
    Q_OBJECT

private slots:
    void windowIsUnlockedWhateverTheJobDoes_data();
    void windowIsUnlockedWhateverTheJobDoes();
};

// A std::exception's what() text is shown as it stands; the int gets a fixed text.
void TestBaseThread::windowIsUnlockedWhateverTheJobDoes_data() {
    QTest::addColumn<Failure>("failure");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("work ends normally") << Failure::None << QStringList();
    QTest::newRow("throws before locking") << Failure::BeforeFrame << QStringList{"сбой до начала"};
    QTest::newRow("throws while locked") << Failure::InsideFrame << QStringList{"сбой в работе"};
    QTest::newRow("throws no std::exception")
        << Failure::Unknown << QStringList{"Непредвиденная ошибка"};
}

void TestBaseThread::windowIsUnlockedWhateverTheJobDoes() {
    QFETCH(Failure, failure);
    QFETCH(QStringList, errors);
    TSVDM dm;
    widgets::RecordingMessageBoxes boxes;
    QWidget window;
    auto* top = new QWidget(&window);
    auto* bottom = new QWidget(&window);
    auto* grid = new QWidget(&window);
    // The window locks its panels itself before it starts a job.
    for (QWidget* w : {top, bottom, grid})
        w->setEnabled(false);

    // The job deletes itself after Finished, and QPointer notices this by going null, where a raw
    // pointer would dangle.
    QPointer<FailingJob> job = new FailingJob(failure, top, bottom, grid, &dm, &boxes);
    QSignalSpy finished(job.data(), &TBaseThread::Finished);
    job->Start();
    // Finished is waited for first, then the deletion, which can arrive later.
    QVERIFY(finished.wait(10000));
    QVERIFY(QTest::qWaitFor([&] { return job.isNull(); }, 5000));

    // The panels were disabled before Start, so these checks show that they are enabled again even
    // when the work threw before BeginFrame.
    for (QWidget* w : {top, bottom, grid})
        QVERIFY(w->isEnabled());
    QCOMPARE(boxes.texts(), errors);
    for (const widgets::RecordingMessageBoxes::Box& b : boxes.boxes)
        QCOMPARE(b.kind, widgets::MessageBoxes::Kind::Error);
    // The database thread goes on working after the failure.
    QCOMPARE(dm.call([](DbSession&) { return 7; }), 7);
}

QTEST_MAIN(TestBaseThread)
#include "tst_basethread.moc"
