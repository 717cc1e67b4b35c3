/*
 * Starts the directory window; if FormCreate fails the program exits with 1, otherwise the window
 * is centred on its screen's available area.
 */
#include "widgets/application.h"
#include "window/tfrmmain.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    widgets::setUpApplication(QStringLiteral("Справочник проводок"));

    pairbook::TfrmMain window;
    if (!window.FormCreate())
        return 1;
    if (const QScreen* screen = window.screen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    return app.exec();
}
