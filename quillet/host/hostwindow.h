#pragma once

#include <QLibrary>
#include <QMainWindow>

class QAction;
class QLabel;

namespace quillet::host {

// The main window of a small host program, as an accounting program would host Quillet: a
// menu action loads the library, finds ShowQuillet by its name and calls it with the
// application object; another unloads the library again.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostWindow(const QString& libraryPath, QWidget* parent = nullptr);
    ~HostWindow() override;

    QAction* showAction() const { return showAction_; }
    QAction* unloadAction() const { return unloadAction_; }
    bool libraryLoaded() const { return library_.isLoaded(); }

    // Loads the library when needed and calls ShowQuillet; a library that cannot be loaded
    // or lacks the entry is reported in a box.
    void showQuillet();
    // Unloads the library; its open window goes with it.
    void unloadQuillet();

private:
    void updateState();

    QLibrary library_;
    QAction* showAction_;
    QAction* unloadAction_;
    QLabel* state_;
};

} // namespace quillet::host
