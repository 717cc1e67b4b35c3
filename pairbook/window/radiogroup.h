#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

namespace pairbook {

// A titled group of radio buttons laid out in columns, with "no item chosen" as a state of
// its own (index -1), as the sign groups of the window need.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& title, const QStringList& items, int columns,
               QWidget* parent = nullptr);

    // Index of the chosen item, -1 when none is.
    int itemIndex() const;
    // Chooses an item; -1 clears the choice.
    void setItemIndex(int index);
    QRadioButton* button(int index) const { return buttons_.at(index); }

private:
    QButtonGroup* group_;
    QList<QRadioButton*> buttons_;
};

} // namespace pairbook
