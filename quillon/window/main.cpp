// Quillon: reconciliation of electronic VAT invoices with the books.
#include "widgets/application.h"
#include "widgets/messageboxes.h"
#include "window/data/tsvdm.h"
#include "window/ui/tfrmact1n.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::setUpApplication(QStringLiteral("Сверка ЭСЧФ"));

    // The data module: the connection and its database thread.
    quillon::TSVDM dataModule;

    // The main window; its creation reads the configuration and opens the connection.
    widgets::DialogMessageBoxes boxes;
    auto window = std::make_unique<quillon::TfrmAct1N>(&dataModule, &boxes);
    window->show();

    const int code = app.exec();

    // A formation still running is interrupted before the window and its controls go.
    dataModule.shutdown(true);
    window.reset();
    return code;
}
