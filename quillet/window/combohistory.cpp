/*
 * Ties a combo box's items to a history file named after its object name. Loading replaces the
 * items with the file's lines, sorted as they are inserted. Saving adds the current text in its
 * sorted place, then writes every item back.
 */
#include "window/combohistory.h"

#include "data/historyfile.h"

#include <QComboBox>

namespace quillet {

namespace {

QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

} // namespace

bool ComboHasItem(const QString& text, const QComboBox* box) {
    return box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

void LoadComboHistory(QComboBox* box) {
    // When no lines come back, the items and the typed text stay as they are.
    const std::optional<QStringList> lines = readHistory(historyPath(box->objectName()));
    if (!lines)
        return;
    const QString text = box->currentText();
    box->clear();
    QStringList sorted;
    for (const QString& line : *lines)
        sorted.insert(sortedPlace(sorted, line), line);
    box->addItems(sorted);
    // Index -1 and then the saved text, so no history item replaces what was typed.
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void SaveComboHistory(QComboBox* box) {
    const QString text = box->currentText();
    if (text.isEmpty())
        return;
    if (!ComboHasItem(text, box)) {
        box->insertItem(sortedPlace(itemsOf(box), text), text);
        box->setEditText(text);
    }
    writeHistory(historyPath(box->objectName()), itemsOf(box));
}

} // namespace quillet
