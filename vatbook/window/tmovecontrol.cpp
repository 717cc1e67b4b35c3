/*
 * Builds a fixed list of a form's named, focusable, non-container controls once, by walking the
 * focus chain from the form, and moves the focus through that list for the Enter key, wrapping to
 * the start.
 */
#include "window/tmovecontrol.h"

namespace vatbook {

namespace {

// Only the exact classes QWidget and QFrame count, since the class name is compared, not
// inheritance.
bool isContainer(const QWidget* w) {
    const char* name = w->metaObject()->className();
    return qstrcmp(name, "QWidget") == 0 || qstrcmp(name, "QFrame") == 0;
}

} // namespace

TMoveControl::TMoveControl(QWidget* form) : form_(form) {
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || !w->isVisibleTo(form) || !w->isEnabledTo(form))
            continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || w->objectName().isEmpty() || isContainer(w))
            continue;
        controls_ << w;
    }
}

void TMoveControl::FocusNext() {
    if (controls_.isEmpty())
        return;
    QWidget* active = form_->focusWidget();
    qsizetype at = controls_.indexOf(active);
    if (at < 0 && active)
        at = controls_.indexOf(active->parentWidget());
    const qsizetype next = at < 0 || at + 1 >= controls_.size() ? 0 : at + 1;
    // A control deleted since the list was made is a null pointer here and takes no focus.
    if (QWidget* w = controls_[next])
        w->setFocus(Qt::TabFocusReason);
}

} // namespace vatbook
