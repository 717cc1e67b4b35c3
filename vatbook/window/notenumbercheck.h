#pragma once

#include <QString>

class QWidget;

namespace widgets {
class MessageBoxes;
}

namespace vatbook {

// Refuses a note number that the directory cannot store, with the reason in an error box:
// false when the number is empty or not a whole number.
bool acceptNoteNumber(const QString& text, widgets::MessageBoxes& boxes, QWidget* parent);

} // namespace vatbook
