// quillet-host: a small host program that loads the Quillet library and shows its window.
//   quillet-host [--show]   (--show opens the reconciliation window at start)
#include "host/hostwindow.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Учётная программа"));
    // The library lies beside the host program.
    quillet::host::HostWindow window(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/quillet"));
    window.show();
    if (QCoreApplication::arguments().contains(QStringLiteral("--show")))
        QTimer::singleShot(0, &window, &quillet::host::HostWindow::showQuillet);
    return app.exec();
}
