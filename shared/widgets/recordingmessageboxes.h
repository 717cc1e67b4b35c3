#pragma once

#include "widgets/messageboxes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>

namespace widgets {

// Message boxes recorded instead of shown, for the tests of the windows. `whileOpen` runs
// while a box is "open", as the user takes time to read it; a question is answered `answer`.
class RecordingMessageBoxes : public MessageBoxes {
public:
    struct Box {
        Kind kind = Kind::Plain;
        QString caption;
        QString text;
        Answer defaultAnswer = Answer::No; // of a question
    };

    void show(QWidget*, Kind kind, const QString& caption, const QString& text) override {
        record({kind, caption, text});
    }

    Answer ask(QWidget*, const QString& caption, const QString& text,
               Answer defaultAnswer) override {
        record({Kind::Question, caption, text, defaultAnswer});
        return answer;
    }

    // The texts in the order shown, all of them or those of one kind.
    QStringList texts() const {
        QStringList list;
        for (const Box& b : boxes)
            list << b.text;
        return list;
    }
    QStringList texts(Kind kind) const {
        QStringList list;
        for (const Box& b : boxes)
            if (b.kind == kind)
                list << b.text;
        return list;
    }

    QList<Box> boxes;
    std::function<void()> whileOpen;
    Answer answer = Answer::No;
    int depth = 0; // boxes open now, one inside another
    int maxDepth = 0;

private:
    void record(const Box& box) {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        boxes.append(box);
        if (whileOpen)
            whileOpen();
        --depth;
    }
};

} // namespace widgets
