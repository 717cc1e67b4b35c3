#pragma once

#include "ui/messageboxes.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <functional>

// Message boxes that are recorded instead of shown. `whileOpen` runs while a box is "open",
// as the user would take time to read it.
class RecordingBoxes : public MessageBoxes {
public:
    struct Box {
        Kind kind;
        QString caption;
        QString text;
    };

    void show(QWidget*, Kind kind, const QString& caption, const QString& text) override {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        boxes.append({kind, caption, text});
        if (whileOpen)
            whileOpen();
        --depth;
    }

    QStringList texts() const {
        QStringList list;
        for (const Box& b : boxes)
            list << b.text;
        return list;
    }

    QList<Box> boxes;
    std::function<void()> whileOpen;
    int depth = 0;
    int maxDepth = 0;
};
