#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Closes the modal message boxes that code under test opens with QMessageBox::exec, as a user
// reading them would, and keeps their texts.
class BoxWatcher : public QObject {
public:
    BoxWatcher() {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("seen").toBool())
                return;
            box->setProperty("seen", true);
            texts << box->text();
            captions << box->windowTitle();
            box->accept();
        });
        timer_.start(10);
    }

    QStringList texts;
    QStringList captions;

private:
    QTimer timer_;
};
