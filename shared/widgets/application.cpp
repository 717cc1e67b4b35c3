#include "widgets/application.h"

#include <QApplication>

namespace widgets {

void setUpApplication(const QString& title) {
    QApplication::setApplicationName(title);
}

} // namespace widgets
