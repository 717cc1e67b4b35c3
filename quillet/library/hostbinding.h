#pragma once

#include "window/tfrmact1n.h"

#include <QPointer>

class QApplication;
class QWidget;

namespace widgets {
class MessageBoxes;
}

namespace quillet {

// What the library keeps of its host between two calls: the application object handed over
// by the first call and the one reconciliation window. The window belongs to the host's main
// window (or stands alone) and may be destroyed by its close, by its owner or at the unload:
// the reference clears itself in every case.
class HostBinding {
public:
    explicit HostBinding(widgets::MessageBoxes* boxes) : boxes_(boxes) {}

    // ShowQuillet's work: binds the first application object (the process's one; any later
    // pointer is not even looked at), then brings the open window to the front or makes a
    // new one. May throw; ShowQuillet drops what it throws.
    void show(QApplication* application);

    // At the unload: the open window is destroyed, nothing of the host is touched.
    void release() noexcept;

    QApplication* application() const { return application_; }
    TfrmAct1N* window() const { return window_.data(); }

private:
    widgets::MessageBoxes* boxes_;
    QApplication* application_ = nullptr;
    QPointer<TfrmAct1N> window_;
    bool creating_ = false; // a box of the window's start-up is open
};

// The host's main window to own a new reconciliation window: the active window's main
// window, else a shown main window of the host, else none.
QWidget* hostMainWindow();

} // namespace quillet
