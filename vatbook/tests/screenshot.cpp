// Writes a picture of the list window as the program shows it on the database named by
// MDBConnect.ini (QUILLON_CONFIG_DIR), for the documentation:  vatbook_screenshot OUT.png
// [dialog]. With "dialog", the entry dialog of a change of the current posting is drawn too,
// into OUT with "-dialog" before its extension.
#include "window/tfrmaddprovnds.h"
#include "window/tfrmprovnds.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "vatbook_screenshot OUT.png [dialog]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const bool dialog = argc > 2 && qstrcmp(argv[2], "dialog") == 0;
    vatbook::TfrmProvNDS window;
    if (!window.FormCreate())
        return 1;
    window.show();
    // Without a window manager no window becomes active by itself: the picture shows the
    // window as the user works in it, the grid with the focus.
    QApplication::setActiveWindow(&window);
    int rc = 0;
    QTimer::singleShot(500, [&] {
        if (!window.grab().save(out))
            rc = 1;
        if (!dialog) {
            app.quit();
            return;
        }
        QTimer::singleShot(500, [&] {
            if (auto* d =
                    qobject_cast<vatbook::TfrmAddProvNDS*>(QApplication::activeModalWidget())) {
                const QFileInfo info(out);
                const QString path = info.path() + QLatin1Char('/') + info.completeBaseName() +
                                     QStringLiteral("-dialog.") + info.suffix();
                if (!d->grab().save(path))
                    rc = 1;
                d->reject();
            }
            app.quit();
        });
        window.aEditProvNDSExecute();
    });
    app.exec();
    return rc;
}
