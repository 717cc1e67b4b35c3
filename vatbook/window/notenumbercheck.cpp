/*
 * Checks a note number before it is stored: an empty text, and a text that
 * postingrules::noteNumber rejects, each show an error box and give false.
 */
#include "window/notenumbercheck.h"

#include "data/postingrules.h"
#include "widgets/messageboxes.h"

namespace vatbook {

bool acceptNoteNumber(const QString& text, widgets::MessageBoxes& boxes, QWidget* parent) {
    if (text.isEmpty()) {
        boxes.errorDialog(parent, QStringLiteral("Не введен номер бухгалтерской справки. "));
        return false;
    }
    if (!postingrules::noteNumber(text)) {
        boxes.errorDialog(parent,
                          QStringLiteral("Номер бухгалтерской справки должен быть целым числом."));
        return false;
    }
    return true;
}

} // namespace vatbook
