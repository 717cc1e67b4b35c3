// The controls of the reconciliation window and their places.
#include "window/act1ncolumns.h"
#include "window/tfrmact1n.h"

#include "grid/columnwidths.h"
#include "grid/datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace quillet {

namespace {

// Names each button, so it can be looked up by that object name.
QPushButton* button(const char* name, const char* text, QWidget* parent) {
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

void TfrmAct1N::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateTopPanel());
    DBGridEh1 = new grid::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    // The columns keep the room the design font gave their texts, and the invoice numbers fit
    // whole in the font the grid has.
    QList<grid::GridColumn> columns = act1nColumns();
    grid::fitColumnsToFont(columns, *this, {QStringLiteral("NSF")});
    DBGridEh1->setColumns(columns);
    DBGridEh1->setFooterVisible(false);
    // Room for three title lines in the grid header.
    DBGridEh1->setTitleLines(3);
    layout->addWidget(DBGridEh1, 1);
    layout->addWidget(CreateBottomPanel());
    // Wide enough for every column where the screen allows it.
    int width = 2 * style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    for (const grid::GridColumn& c : DBGridEh1->columns())
        if (c.visible)
            width += c.width;
    const QRect room = screen()->availableGeometry();
    // Never larger than the screen's free area; the height is 640 pixels at most.
    resize(qMin(width, room.width()), qMin(640, room.height()));

    // Tab order of the top panel; "Выход" and the finder's button take no focus by Tab.
    setTabOrder(edFirst, edSecond);
    setTabOrder(edSecond, PredprComBox);
    setTabOrder(PredprComBox, FormBtn);
    setTabOrder(FormBtn, FirstPicker);
    setTabOrder(FirstPicker, SecPicker);
    setTabOrder(SecPicker, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, DBGridEh1);
    setTabOrder(DBGridEh1, BitBtn1);
    // The order ends at the export buttons; "Выход" and FindBtn have focus policies that keep them
    // out of it.
    setTabOrder(BitBtn1, BitBtn2);
}

// A date box lying over the left part of its picker, so that of the picker only the button
// of its calendar shows.
QWidget* TfrmAct1N::CreateDateField(QLineEdit*& box, QDateEdit*& picker, const char* boxName,
                                    const char* pickerName) {
    // A plain container holding the two controls at fixed positions, with no layout.
    auto* field = new QWidget(this);
    picker = new QDateEdit(field);
    picker->setObjectName(QString::fromLatin1(pickerName));
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box = new QLineEdit(field);
    box->setObjectName(QString::fromLatin1(boxName));
    // 64 pixels as designed, never too narrow for a date in the font in use.
    const int boxWidth =
        qMax(64, box->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 8);
    // Wide enough for the picker's calendar button, judged by the style's scroll-bar width.
    const int buttonWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 6;
    const int height = qMax(picker->sizeHint().height(), box->sizeHint().height());
    field->setFixedSize(boxWidth + buttonWidth, height);
    picker->setGeometry(0, 0, boxWidth + buttonWidth, height);
    // The picker spans the whole field, and the box covers all of it except the button.
    box->setGeometry(0, 0, boxWidth, height);
    // Raised so that the box, not the picker under it, is drawn and takes the clicks.
    box->raise();
    return field;
}

QWidget* TfrmAct1N::CreateTopPanel() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setMinimumHeight(65);
    auto* grid = new QGridLayout(Panel1);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);

    grid->addWidget(new QLabel(QStringLiteral("Дата  с "), Panel1), 0, 0);
    grid->addWidget(CreateDateField(edFirst, FirstPicker, "edFirst", "FirstPicker"), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("по"), Panel1), 0, 2);
    grid->addWidget(CreateDateField(edSecond, SecPicker, "edSecond", "SecPicker"), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Предприятие(партнер)"), Panel1), 0, 4);

    auto* partner = new QHBoxLayout;
    partner->setSpacing(2);
    PredprComBox = new QComboBox(Panel1);
    PredprComBox->setObjectName(QStringLiteral("PredprComBox"));
    PredprComBox->setFixedWidth(350);
    PredprComBox->setMaxVisibleItems(20);
    partner->addWidget(PredprComBox);
    FindBtn = new QToolButton(Panel1);
    FindBtn->setObjectName(QStringLiteral("FindBtn"));
    FindBtn->setText(QStringLiteral("…"));
    FindBtn->setToolTip(QStringLiteral("Поиск предприятия"));
    // Clicking the finder button leaves the focus where it was.
    FindBtn->setFocusPolicy(Qt::NoFocus);
    partner->addWidget(FindBtn);
    grid->addLayout(partner, 0, 5);

    FormBtn = button("FormBtn", "Формирование", Panel1);
    grid->addWidget(FormBtn, 0, 6);
    // The empty stretching column 7 pushes "Выход" to the right edge.
    grid->setColumnStretch(7, 1);
    EscBtn = button("EscBtn", "Выход", Panel1);
    EscBtn->setFocusPolicy(Qt::ClickFocus);
    grid->addWidget(EscBtn, 0, 8);

    GroupBox1 = new QGroupBox(Panel1);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* filters = new QHBoxLayout(GroupBox1);
    filters->setContentsMargins(6, 2, 6, 2);
    CheckBox1 = new QCheckBox(QStringLiteral("Все документы"), GroupBox1);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // One filter box is checked from the start, as the click handlers require: exactly one is
    // checked at any time.
    CheckBox1->setChecked(true);
    CheckBox2 = new QCheckBox(QStringLiteral("Расхождения"), GroupBox1);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    filters->addWidget(CheckBox1);
    filters->addWidget(CheckBox2);
    filters->addStretch(1);
    // The filters sit on the second row, under the partner box's column.
    grid->addWidget(GroupBox1, 1, 5);
    return Panel1;
}

QWidget* TfrmAct1N::CreateBottomPanel() {
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    // The bottom panel keeps its height when the window is resized; the grid takes the rest of the
    // space.
    Panel2->setFixedHeight(47);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(8, 6, 8, 6);
    BitBtn1 = button("BitBtn1", "В Excel", Panel2);
    BitBtn2 = button("BitBtn2", "Выгрузка для отправки на портал", Panel2);
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    StatusLabel = new QLabel(Panel2);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    QFont bold = StatusLabel->font();
    bold.setBold(true);
    // Bold, so the busy texts shown by Busy stand out.
    StatusLabel->setFont(bold);
    row->addSpacing(16);
    // The label takes the row's spare width, so long status texts are not cut short.
    row->addWidget(StatusLabel, 1);
    return Panel2;
}

} // namespace quillet
