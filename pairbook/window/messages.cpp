/*
 * Shows each message modally over parent_ with the application name as its caption. plain builds
 * its own box without an icon, while error and failure both use the standard critical box.
 */
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace pairbook {

void BoxMessages::plain(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                    parent_);
    box.exec();
}

void BoxMessages::error(const QString& text) {
    QMessageBox::critical(parent_, QApplication::applicationName(), text);
}

void BoxMessages::failure(const QString& text) {
    QMessageBox::critical(parent_, QApplication::applicationName(), text);
}

} // namespace pairbook
