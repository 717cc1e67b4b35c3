#include "library/hostbinding.h"

#include "window/tfrmact1n.h"

#include <QApplication>
#include <QMainWindow>
#include <QThread>

namespace quillet {

QWidget* hostMainWindow() {
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (qobject_cast<QMainWindow*>(w))
            return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return w;
    return nullptr;
}

void HostBinding::show(QApplication* application) {
    if (!application_) {
        // A process has one application object: the host passes it, or the call is no call.
        if (!application || application != QCoreApplication::instance())
            return;
        application_ = application;
    }
    // Widgets live on the application's thread only.
    if (QThread::currentThread() != application_->thread())
        return;
    // A call that comes while the window's start-up shows a box waits for that window.
    if (creating_)
        return;
    if (!window_) {
        creating_ = true;
        try {
            window_ = new TfrmAct1N(boxes_, hostMainWindow());
        } catch (...) {
            creating_ = false;
            throw;
        }
        creating_ = false;
    }
    if (!window_) // closed while it was made
        return;
    window_->show();
    window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
    window_->raise();
    window_->activateWindow();
}

void HostBinding::release() noexcept {
    try {
        // After the host's application object has gone the process is ending: nothing is left
        // to tidy.
        if (window_ && QCoreApplication::instance())
            delete window_.data();
    } catch (...) {
    }
}

} // namespace quillet
