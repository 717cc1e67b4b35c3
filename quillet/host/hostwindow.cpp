/*
 * The host window keeps a QLibrary for the Quillet library, with two menu actions around it.
 * Showing loads the library when needed, resolves ShowQuillet and calls it with qApp; unloading
 * drops the library. updateState shows the load state in the status bar and in the unload action
 * after each step, so it needs both of those widgets to exist.
 */
#include "host/hostwindow.h"

#include "library/showquillet.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>

namespace quillet::host {

HostWindow::HostWindow(const QString& libraryPath, QWidget* parent)
    : QMainWindow(parent), library_(libraryPath) {
    setWindowTitle(QStringLiteral("Учётная программа (пример хоста Quillet)"));
    resize(900, 600);
    auto* text = new QLabel(
        QStringLiteral("Окно сверки с ЭСЧФ открывается из меню «Сверка» библиотекой Quillet."),
        this);
    text->setAlignment(Qt::AlignCenter);
    setCentralWidget(text);

    QMenu* menu = menuBar()->addMenu(QStringLiteral("Сверка"));
    showAction_ = menu->addAction(QStringLiteral("Сверка с ЭСЧФ..."));
    showAction_->setShortcut(QKeySequence(QStringLiteral("F5")));
    unloadAction_ = menu->addAction(QStringLiteral("Выгрузить библиотеку"));
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("Выход"));
    connect(showAction_, &QAction::triggered, this, &HostWindow::showQuillet);
    connect(unloadAction_, &QAction::triggered, this, &HostWindow::unloadQuillet);
    connect(quit, &QAction::triggered, this, &QWidget::close);

    state_ = new QLabel(this);
    statusBar()->addWidget(state_);
    // This is called last because it uses state_ and unloadAction_, which are set above.
    updateState();
}

HostWindow::~HostWindow() {
    // The library's window belongs to this window: it goes before the library is unloaded.
    unloadQuillet();
}

void HostWindow::showQuillet() {
    // load is tried only when the library is not loaded, so pressing F5 again reuses the loaded
    // library and ShowQuillet brings its window forward.
    if (!library_.isLoaded() && !library_.load()) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Не удалось загрузить библиотеку Quillet: %1")
                                 .arg(library_.errorString()));
        updateState();
        return;
    }
    // resolve looks up the exported C symbol by name. A null result means the library lacks it,
    // and the library then stays loaded.
    auto show = reinterpret_cast<ShowQuilletFunction>(library_.resolve("ShowQuillet"));
    if (!show) {
        QMessageBox::warning(
            this, windowTitle(),
            QStringLiteral("В библиотеке %1 нет функции ShowQuillet").arg(library_.fileName()));
        return;
    }
    // The state is updated before the call, so the status bar already names the loaded library
    // while its window opens.
    updateState();
    show(qApp);
}

void HostWindow::unloadQuillet() {
    // A library that is not loaded is skipped, so both the destructor and the menu action can call
    // this at any time.
    if (library_.isLoaded())
        library_.unload();
    updateState();
}

void HostWindow::updateState() {
    state_->setText(library_.isLoaded()
                        ? QStringLiteral("Библиотека загружена: %1").arg(library_.fileName())
                        : QStringLiteral("Библиотека не загружена"));
    unloadAction_->setEnabled(library_.isLoaded());
}

} // namespace quillet::host
