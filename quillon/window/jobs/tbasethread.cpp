/*
 * Start posts run() once to the data module's database thread, and run() calls the derived
 * Execute. Any exception that escapes Execute becomes an error box and an unlocked window, and
 * then Finished and deleteLater are handed over. Each control change goes through Synchronize,
 * which queues a call to this object on the main thread. The protected fields are copied into each
 * hand-over when it is queued, so later changes on the database thread leave earlier hand-overs as
 * they were.
 */
#include "window/jobs/tbasethread.h"

#include "widgets/messageboxes.h"
#include "window/data/tsvdm.h"

#include "db/dberror.h"

#include <QProgressBar>
#include <QStatusBar>
#include <QWidget>

#include <exception>

namespace quillon {

TBaseThread::TBaseThread(bool CreateSuspended, QProgressBar* ProgressBar, QStatusBar* StatusBar,
                         QWidget* TopPanel, QWidget* BottomPanel, QWidget* Grid, TSVDM* DataModule,
                         widgets::MessageBoxes* Boxes)
    : ProgressBar(ProgressBar), StatusBar(StatusBar), TopPanel(TopPanel), BottomPanel(BottomPanel),
      Grid(Grid), dataModule_(DataModule), boxes_(Boxes) {
    // Started from the event loop, once the derived job is complete.
    if (!CreateSuspended)
        QMetaObject::invokeMethod(this, &TBaseThread::Start, Qt::QueuedConnection);
}

TBaseThread::~TBaseThread() = default;

void TBaseThread::Start() {
    // A second Start, for instance a manual one after the queued one, does nothing, so the work is
    // posted only once.
    if (started_)
        return;
    started_ = true;
    dataModule_->post([this](DbSession& session) { run(session); });
}

void TBaseThread::run(DbSession& session) {
    // Whatever the job's work does, the window is unlocked again and the failure shown.
    try {
        Execute(session);
    } catch (const std::exception& e) {
        // The error box is queued before EndFrame's hand-overs, so the controls are unlocked only
        // after the box has been closed.
        reportFailure(QString::fromUtf8(e.what()));
    } catch (...) {
        reportFailure(QStringLiteral("Непредвиденная ошибка"));
    }
    // The last hand-over frees the job, after every earlier one has run.
    Synchronize([this] {
        emit Finished();
        // The deletion runs from a later pass of the event loop, so deliver() can still finish its
        // loop over pending_ on a live object.
        deleteLater();
    });
}

void TBaseThread::Synchronize(std::function<void()> mainThreadWork) {
    QMetaObject::invokeMethod(
        this, [this, work = std::move(mainThreadWork)] { deliver(work); }, Qt::QueuedConnection);
}

void TBaseThread::deliver(std::function<void()> work) {
    pending_.push_back(std::move(work));
    // A message box runs a nested event loop; hand-overs arriving meanwhile wait their turn.
    if (delivering_)
        return;
    delivering_ = true;
    // Example: hand-over A opens an error box, and B and C arrive during its nested loop, are
    // appended and return at once; when A's box closes, this loop runs B and then C.
    while (!pending_.empty()) {
        std::function<void()> next = std::move(pending_.front());
        pending_.pop_front();
        next();
    }
    delivering_ = false;
}

void TBaseThread::BeginFrame(const QString& startText) {
    Enabled = false;
    ApplyEnabled();
    PBStyle = pbstMarquee;
    ApplyProgressStyle();
    StatusText = startText;
    ShowStatusText();
}

// This is the reverse of BeginFrame, except that the status text is left alone, so the job's last
// text stays shown.
void TBaseThread::EndFrame() {
    PBStyle = pbstNormal;
    ApplyProgressStyle();
    Enabled = true;
    ApplyEnabled();
}

void TBaseThread::reportFailure(const QString& text) {
    DialogMessage = text;
    ShowErrorMessage();
    EndFrame();
}

void TBaseThread::ApplyEnabled() {
    Synchronize([this, enabled = Enabled] { applyEnabled(enabled); });
}

void TBaseThread::ShowStatusText() {
    Synchronize([this, text = StatusText] { showStatusText(text); });
}

void TBaseThread::ApplyProgressStyle() {
    Synchronize([this, style = PBStyle] { applyProgressStyle(style); });
}

void TBaseThread::ShowErrorMessage() {
    Synchronize([this, text = DialogMessage] { showMessage(true, text); });
}

void TBaseThread::ShowInfoMessage() {
    Synchronize([this, text = DialogMessage] { showMessage(false, text); });
}

// The log gets db::detailedMessage, while the box gets only what(); DialogMessage keeps the box
// text so that the caller can reuse it.
void TBaseThread::ShowFailure(const QString& prefix, const std::exception& error) {
    qWarning("%s", qUtf8Printable(prefix + db::detailedMessage(error)));
    DialogMessage = prefix + QString::fromUtf8(error.what());
    ShowErrorMessage();
}

void TBaseThread::applyEnabled(bool enabled) {
    for (QWidget* w : {TopPanel.data(), BottomPanel.data(), Grid.data()})
        if (w)
            w->setEnabled(enabled);
}

void TBaseThread::showStatusText(const QString& text) {
    if (StatusBar)
        StatusBar->showMessage(text);
}

void TBaseThread::applyProgressStyle(int style) {
    if (!ProgressBar)
        return;
    // A bar without a range is Qt's marquee; the position is kept for the normal style.
    const int position = ProgressBar->value();
    // Example: at position 40, the marquee style stores 40 in normalPosition and sets the range to
    // 0..0; the normal style then restores 0..100 and 40. The normal style on a bar that already
    // has a range changes nothing.
    if (style == pbstMarquee) {
        ProgressBar->setProperty("normalPosition", position);
        ProgressBar->setRange(0, 0);
    } else if (ProgressBar->maximum() == 0) {
        ProgressBar->setRange(0, 100);
        ProgressBar->setValue(ProgressBar->property("normalPosition").toInt());
    }
}

void TBaseThread::showMessage(bool error, const QString& text) {
    QWidget* parent = TopPanel ? TopPanel->window() : nullptr;
    if (error)
        boxes_->errorDialog(parent, text);
    else
        boxes_->informationDialog(parent, text);
}

} // namespace quillon
