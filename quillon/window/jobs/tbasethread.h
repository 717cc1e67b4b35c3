#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <exception>
#include <functional>

class QProgressBar;
class QStatusBar;
class QWidget;
namespace widgets {
class MessageBoxes;
}

namespace quillon {

class TSVDM;
struct DbSession;

// Base of the background jobs. A job's work runs on the database thread (where the one
// connection lives); the job object itself belongs to the main thread, which owns the
// controls. Every change of a control and every message box is handed to the main thread
// by a queued call: the database thread never waits for the main thread, so no order of
// events can deadlock. Hand-overs run on the main thread one after another in the order
// handed, even while a message box of an earlier one is open. The job frees itself after its
// last hand-over.
class TBaseThread : public QObject {
    Q_OBJECT
public:
    // Progress bar styles.
    enum { pbstNormal = 0, pbstMarquee = 1 };

    // The controls stay the window's; a job only locks them and reports to them. Unless
    // CreateSuspended, the job starts at once.
    TBaseThread(bool CreateSuspended, QProgressBar* ProgressBar, QStatusBar* StatusBar,
                QWidget* TopPanel, QWidget* BottomPanel, QWidget* Grid, TSVDM* DataModule,
                widgets::MessageBoxes* Boxes);
    ~TBaseThread() override;

    // Queues the job's work on the database thread.
    void Start();

signals:
    // On the main thread, after the last hand-over, just before the job frees itself.
    void Finished();

protected:
    // The job's work, on the database thread.
    virtual void Execute(DbSession& session) = 0;

    // Hands work to the main thread (queued; the caller goes on at once).
    void Synchronize(std::function<void()> mainThreadWork);

    // The frame of every job: lock and mark busy, and the reverse.
    void BeginFrame(const QString& startText);
    void EndFrame();

    // State to hand over; set on the database thread, copied at each hand-over.
    int PBStyle = pbstNormal;
    QString StatusText;
    bool Enabled = true;
    QString DialogMessage;

    // The five hand-overs of the state as it is now.
    void ApplyEnabled();
    void ShowStatusText();
    void ApplyProgressStyle();
    void ShowErrorMessage();
    void ShowInfoMessage();

    // A failure of the job's work: its detailed text in the log, and `prefix` with the
    // failure's own text in the error box (DialogMessage).
    void ShowFailure(const QString& prefix, const std::exception& error);

private:
    void run(DbSession& session);
    // A failure that escaped the job's work: shown, and the window unlocked.
    void reportFailure(const QString& text);
    void deliver(std::function<void()> work);

    // On the main thread.
    void applyEnabled(bool enabled);
    void showStatusText(const QString& text);
    void applyProgressStyle(int style);
    void showMessage(bool error, const QString& text);

    QPointer<QProgressBar> ProgressBar;
    QPointer<QStatusBar> StatusBar;
    QPointer<QWidget> TopPanel;
    QPointer<QWidget> BottomPanel;
    QPointer<QWidget> Grid;
    TSVDM* dataModule_;
    widgets::MessageBoxes* boxes_;
    std::deque<std::function<void()>> pending_;
    bool delivering_ = false;
    bool started_ = false;
};

} // namespace quillon
