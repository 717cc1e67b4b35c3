#pragma once

#include "data/analyticlist.h"

#include <QComboBox>
#include <QVariant>

namespace vatbook {

// The lookup box of an analytic: it shows the labels of its list and keeps the code (kod) of
// the chosen entry as its key value. The list's current row, whose rate the dialog's hidden
// rate box shows, is the entry the box shows, or the first when it shows none.
//
// A key may name no entry of the list (a stored posting whose analytic has left the
// directory): the box then shows nothing but keeps the code, so that changing other values of
// the posting writes it back unchanged. The key is dropped when the list is rebuilt for
// another account and does not hold it.
class AnalyticBox : public QComboBox {
    Q_OBJECT
public:
    explicit AnalyticBox(QWidget* parent = nullptr);

    // Rebuilds the list with the analytics of account `accountId`.
    void setList(int accountId, const AnalyticList& list);
    const AnalyticList& list() const { return list_; }

    // The code of the chosen entry; null when nothing is chosen.
    const QVariant& keyValue() const { return keyValue_; }
    // Makes `code` the key and its entry, when the list holds one, the chosen one.
    void setKeyValue(const QString& code);
    void clearKey();

    // The list's current row: -1 for an empty list.
    int listRow() const { return listRow_; }

signals:
    // The user chose an entry.
    void chosen();

private:
    void choose(int row);

    int accountId_ = -1;
    AnalyticList list_;
    QVariant keyValue_;
    int listRow_ = -1;
};

} // namespace vatbook
