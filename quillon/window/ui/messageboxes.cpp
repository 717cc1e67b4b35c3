/*
 * Each helper fixes a caption and kind and hands them to the virtual show. DialogMessageBoxes
 * shows a real modal QMessageBox with one OK button and picks its icon from the kind.
 */
#include "messageboxes.h"

#include <QGuiApplication>
#include <QMessageBox>

void MessageBoxes::applicationError(QWidget* parent, const QString& text) {
    show(parent, Kind::Error, QGuiApplication::applicationDisplayName(), text);
}

void MessageBoxes::errorDialog(QWidget* parent, const QString& text) {
    show(parent, Kind::Error, QStringLiteral("Ошибка"), text);
}

void MessageBoxes::informationDialog(QWidget* parent, const QString& text) {
    show(parent, Kind::Information, QStringLiteral("Информация"), text);
}

void DialogMessageBoxes::show(QWidget* parent, Kind kind, const QString& caption,
                              const QString& text) {
    // Information is the default, so Kind::Information needs no branch.
    QMessageBox::Icon icon = QMessageBox::Information;
    if (kind == Kind::Warning)
        icon = QMessageBox::Warning;
    else if (kind == Kind::Error)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}
