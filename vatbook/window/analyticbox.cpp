/*
 * Implements the analytic lookup box. setList refills the items with signals blocked and reselects
 * the stored code, while choose, setKeyValue and clearKey keep keyValue_, listRow_ and the shown
 * index in step; a user activation runs choose and then emits chosen.
 */
#include "window/analyticbox.h"

namespace vatbook {

AnalyticBox::AnalyticBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setMaxVisibleItems(16);
    connect(this, &QComboBox::activated, this, [this](int row) {
        choose(row);
        emit chosen();
    });
}

void AnalyticBox::setList(int accountId, const AnalyticList& list) {
    list_ = list;
    // Blocked so that clearing and refilling the items emits no index-change signals to listeners.
    blockSignals(true);
    clear();
    for (const AnalyticRow& row : list_.rows())
        addItem(row.label);
    blockSignals(false);
    const int shown = keyValue_.isNull() ? -1 : list_.indexOfCode(keyValue_.toString());
    // A key absent from the new list survives only a rebuild for the same account: key "X" missing
    // from a refreshed list of the same account is kept, and the box shows nothing.
    if (shown < 0 && accountId != accountId_)
        keyValue_ = QVariant();
    // listRow_ falls back to 0 for a non-empty list even when no entry is shown.
    listRow_ = shown >= 0 ? shown : list_.isEmpty() ? -1 : 0;
    accountId_ = accountId;
    setCurrentIndex(shown);
}

void AnalyticBox::setKeyValue(const QString& code) {
    const int row = list_.indexOfCode(code);
    if (row >= 0) {
        choose(row);
        return;
    }
    keyValue_ = code;
    setCurrentIndex(-1);
}

void AnalyticBox::clearKey() {
    keyValue_ = QVariant();
    setCurrentIndex(-1);
}

void AnalyticBox::choose(int row) {
    if (row < 0 || row >= list_.size())
        return;
    keyValue_ = list_.rows()[row].kod;
    listRow_ = row;
    setCurrentIndex(row);
}

} // namespace vatbook
