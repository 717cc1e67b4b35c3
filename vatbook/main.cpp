#include "widgets/application.h"
#include "window/tfrmprovnds.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The program keeps no title of its own: its name is the executable's.
    widgets::setUpApplication(QStringLiteral("vatbook"));

    vatbook::TfrmProvNDS window;
    if (!window.FormCreate())
        return 1;
    window.show();
    return app.exec();
}
