#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace widgets {

// A titled group of radio buttons laid out in columns, filled top to bottom, with the index of
// the chosen item; "nothing chosen" (-1) is a state of its own.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    // Index of the chosen item, -1 when none is.
    int itemIndex() const;
    // Chooses an item without a clicked() signal; -1 clears the choice.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return buttons_.value(index); }

signals:
    // The user chose an item.
    void clicked(int index);

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

} // namespace widgets
