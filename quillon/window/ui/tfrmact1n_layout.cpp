// The controls of the reconciliation window and their bindings.
#include "window/ui/tfrmact1n.h"

#include "widgets/datepicker.h"
#include "widgets/radiogroup.h"
#include "window/ui/sverkacolumns.h"

#include "window/logic/act1nrules.h"

#include "grid/columnwidths.h"
#include "grid/datagrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quillon {

namespace {

// Creates a push button with autoDefault on, for every button of the window.
QPushButton* makeButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Enter on a focused button clicks it, as in a dialog.
    b->setAutoDefault(true);
    return b;
}

} // namespace

// Stacks the top panel, the grid and the bottom panel with no margins or spacing, the grid taking
// all extra height. It then creates the protocol memo and the Excel save dialog, which float
// outside the layout.
void TfrmAct1N::CreateControls() {
    setWindowTitle(QStringLiteral("Сверка с ЭСЧФ V2.1.1"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CreateTopPanel());
    CreateGrid();
    layout->addWidget(SverkaDBGridEh, 1);
    layout->addWidget(CreateBottomPanel());
    // The sizes are laid out for the design font; a wider font gets the room its controls
    // need, so that none lies over another (the partner box's arrow under the search button).
    TopPanel->setFixedHeight(qMax(88, TopPanel->minimumSizeHint().height()));
    // The minimum is what the layout needs, but never below 1250 by 350.
    setMinimumSize(layout->minimumSize().expandedTo(QSize(1250, 350)));
    // Opens at 1256 by 641, or larger when the minimum is larger.
    resize(QSize(1256, 641).expandedTo(minimumSize()));

    // The export's protocol, shown on request over the grid (placed by PlaceProtokolMemo).
    ProtokolMemo = new QPlainTextEdit(this);
    // The object name lets the memo be found by name.
    ProtokolMemo->setObjectName(QStringLiteral("ProtokolMemo"));
    ProtokolMemo->setReadOnly(true);
    // The scroll bar is always on, so that the text does not shift when it fills the memo.
    ProtokolMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Kept hidden until ShowProtokolBtnClick places and shows it.
    ProtokolMemo->hide();

    // One dialog kept for the window's whole life, asked through excelQuestion_.
    ExcelSaveDialog = new QFileDialog(this);
    ExcelSaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    ExcelSaveDialog->setFileMode(QFileDialog::AnyFile);
    // Starts with the suffix of the first filter, xls; the filterSelected binding changes it.
    ExcelSaveDialog->setDefaultSuffix(QStringLiteral("xls"));
    ExcelSaveDialog->setNameFilters(
        {QStringLiteral("xls (*.xls)"), QStringLiteral("xlsx (*.xlsx)")});
    // The dialog does not ask before overwriting an existing file.
    ExcelSaveDialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    ExcelSaveDialog->setSizeGripEnabled(true);
}

// Lays out four groups from left to right: period and partner, options, the two radio groups, and
// the start buttons pushed to the right by a stretch.
QWidget* TfrmAct1N::CreateTopPanel() {
    TopPanel = new QFrame(this);
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFrameShape(QFrame::Panel);
    TopPanel->setFrameShadow(QFrame::Raised);
    auto* row = new QHBoxLayout(TopPanel);
    row->setContentsMargins(4, 1, 2, 1);
    row->setSpacing(4);

    // Period and partner.
    auto* period = new QGridLayout;
    period->setHorizontalSpacing(4);
    period->setVerticalSpacing(3);
    FirstPicker = new DatePicker(TopPanel);
    SecPicker = new DatePicker(TopPanel);
    auto* dates = new QHBoxLayout;
    dates->setSpacing(4);
    dates->addWidget(new QLabel(QStringLiteral("Дата  с "), TopPanel));
    dates->addWidget(FirstPicker);
    dates->addWidget(new QLabel(QStringLiteral("по"), TopPanel));
    dates->addWidget(SecPicker);
    dates->addStretch(1);
    period->addLayout(dates, 0, 0, 1, 2);
    PredprComBox = new QComboBox(TopPanel);
    // Editable, so a partner can be typed; NoInsert keeps typed text out of the list, and an
    // unlisted name stays text for choosePartner.
    PredprComBox->setEditable(true);
    PredprComBox->setInsertPolicy(QComboBox::NoInsert);
    PredprComBox->setFixedWidth(385);
    PredprComBox->setMaxVisibleItems(20);
    // Typing part of a name pops up every entry that contains it, not only entries that start with
    // it.
    PredprComBox->completer()->setFilterMode(Qt::MatchContains);
    PredprComBox->completer()->setCompletionMode(QCompleter::PopupCompletion);
    FindBtn = new QToolButton(TopPanel);
    FindBtn->setToolTip(QStringLiteral("Поиск предприятия"));
    FindBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    FindBtn->setAutoRaise(true);
    // Without focus the search button is skipped by Tab.
    FindBtn->setFocusPolicy(Qt::NoFocus);
    period->addWidget(new QLabel(QStringLiteral("Партнер"), TopPanel), 1, 0, 1, 2);
    period->addWidget(PredprComBox, 2, 0);
    period->addWidget(FindBtn, 2, 1);
    // The stretch under the partner row keeps the rows at the top of the panel.
    period->setRowStretch(3, 1);
    row->addLayout(period);

    // Options of the selection.
    auto* options = new QVBoxLayout;
    options->setSpacing(2);
    ZeroNDSChB = new QCheckBox(QStringLiteral("отображать нулевой НДС"), TopPanel);
    DiffSprAndTovChB = new QCheckBox(
        QStringLiteral("выбирать разницу НДС из бух.справки для накладной"), TopPanel);
    RemoveTaraChB = new QCheckBox(QStringLiteral("исключать тару из суммы по накладной"), TopPanel);
    // Checked at start, so a formation excludes the container by default unless the user unchecks
    // it.
    RemoveTaraChB->setChecked(true);
    options->addWidget(ZeroNDSChB);
    options->addWidget(DiffSprAndTovChB);
    options->addWidget(RemoveTaraChB);
    options->addStretch(1);
    row->addLayout(options);

    // Filter of the result and kind of selection.
    auto* groups = new QVBoxLayout;
    groups->setSpacing(2);
    FilterRG = new RadioGroup(QStringLiteral("Фильтр"),
                              {QStringLiteral("все документы"), QStringLiteral("совпадения"),
                               QStringLiteral("расхождения")},
                              3, TopPanel);
    // The first filter is chosen at start; ApplyFilterOnOff reads the index to pick the rows and
    // the marking controls.
    FilterRG->setItemIndex(0);
    SelectTypeRG = new RadioGroup(QStringLiteral("Выборка из ЭСЧФ и бухучета"),
                                  {QStringLiteral("все"), QStringLiteral("партнеры с ЭСЧФ"),
                                   QStringLiteral("документы с ЭСЧФ")},
                                  3, TopPanel);
    // The first kind of selection is chosen at start, so prVib starts at 0.
    SelectTypeRG->setItemIndex(0);
    // Two groups one above the other in the panel's height.
    for (RadioGroup* group : {FilterRG, SelectTypeRG})
        group->layout()->setContentsMargins(4, 0, 4, 0);
    groups->addWidget(FilterRG);
    groups->addWidget(SelectTypeRG);
    row->addLayout(groups);
    row->addStretch(1);

    // Start buttons; the clean-up keeps the top right corner.
    auto* start = new QVBoxLayout;
    start->setSpacing(0);
    // Added first, so the clean-up sits above the larger formation button.
    ClearTrashBtn = makeButton(QStringLiteral("Уборка \"мусора\" из сверки"), TopPanel);
    FormBtn = makeButton(QStringLiteral("Формирование"), TopPanel);
    // The formation button has a fixed size and a larger font, so it stands out from the clean-up.
    FormBtn->setFixedSize(146, 63);
    QFont big = FormBtn->font();
    big.setPointSize(10);
    FormBtn->setFont(big);
    FormBtn->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    FormBtn->setIconSize(QSize(24, 24));
    start->addWidget(ClearTrashBtn, 0, Qt::AlignRight);
    start->addWidget(FormBtn, 0, Qt::AlignRight);
    start->addStretch(1);
    row->addLayout(start);
    return TopPanel;
}

// Builds the result grid from sverkaColumns, with three-line titles, a footer, several sort
// markers at once, a search panel and the row colour of SverkaDBGridEhGetCellParams.
void TfrmAct1N::CreateGrid() {
    SverkaDBGridEh = new grid::DataGrid(this);
    SverkaDBGridEh->setObjectName(QStringLiteral("SverkaDBGridEh"));
    // The columns keep the room the design font gave their texts, and the invoice numbers of
    // "ЭСЧФ" and "Ссылка" fit whole in the font the grid has.
    QList<grid::GridColumn> columns = sverkaColumns();
    // Only NSF and invoice are widened to fit their whole numbers; the other columns keep their
    // design widths.
    grid::fitColumnsToFont(columns, *this, {QStringLiteral("NSF"), QStringLiteral("invoice")});
    SverkaDBGridEh->setColumns(columns);
    SverkaDBGridEh->setTitleLines(3);
    SverkaDBGridEh->setFooterVisible(true);
    // Several sort markers at once; each change arrives at SverkaDBGridEhSortMarkingChanged.
    SverkaDBGridEh->setMultiSortMarking(true);
    // Four frozen columns at start; FilterRGClick sets the count for the filter chosen later.
    SverkaDBGridEh->setFrozenColumns(4);
    SverkaDBGridEh->setSearchPanelVisible(true);
    // The callback asks the window for each row's colour, so that a row highlighted in chColor
    // turns yellow.
    SverkaDBGridEh->setRowColor(
        [this](const grid::RowView& row) { return SverkaDBGridEhGetCellParams(row); });
}

// Builds the bottom panel: the progress bar, the status bar and a row with the tick boxes left and
// the three action buttons right.
QWidget* TfrmAct1N::CreateBottomPanel() {
    BottomPanel = new QFrame(this);
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));
    BottomPanel->setFrameShape(QFrame::Panel);
    BottomPanel->setFrameShadow(QFrame::Raised);
    // The fixed height holds the 16-pixel bar, the 20-pixel status bar and the button row with the
    // spacing between them.
    BottomPanel->setFixedHeight(87);
    auto* column = new QVBoxLayout(BottomPanel);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);

    PBar1 = new QProgressBar(BottomPanel);
    // 0 to 100 at start; ExportListed sets the range to the number of invoices.
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    PBar1->setTextVisible(false);
    PBar1->setFixedHeight(16);
    column->addWidget(PBar1);

    BottomStatusBar = new QStatusBar(BottomPanel);
    BottomStatusBar->setSizeGripEnabled(false);
    // Without auto-fill the status bar would not paint the palette's window colour.
    BottomStatusBar->setAutoFillBackground(true);
    QPalette palette = BottomStatusBar->palette();
    palette.setColor(QPalette::Window, QColor(0xFF, 0xEA, 0xEA)); // 15395583 as BGR
    // The job's texts are shown while the bottom panel is locked: they stay readable.
    palette.setColor(QPalette::Disabled, QPalette::WindowText,
                     palette.color(QPalette::Active, QPalette::WindowText));
    BottomStatusBar->setPalette(palette);
    BottomStatusBar->setFixedHeight(20);
    column->addWidget(BottomStatusBar);

    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    CheckItemsGB = new QGroupBox(BottomPanel);
    auto* marks = new QHBoxLayout(CheckItemsGB);
    marks->setContentsMargins(6, 2, 6, 2);
    CheckAllCB = new QCheckBox(QStringLiteral("пометить все"), CheckItemsGB);
    UnCheckAllCB = new QCheckBox(QStringLiteral("отменить все"), CheckItemsGB);
    marks->addWidget(CheckAllCB);
    marks->addWidget(UnCheckAllCB);
    // The tick boxes are hidden until ApplyFilterOnOff shows them for a filter with marking.
    CheckItemsGB->hide();
    CheckAllCB->hide();
    UnCheckAllCB->hide();
    row->addWidget(CheckItemsGB);
    row->addStretch(1);
    ExcelExportBtn = makeButton(QStringLiteral("В Excel"), BottomPanel);
    CompleteSverkaBtn = makeButton(QStringLiteral("Выгрузка для отправки на портал"), BottomPanel);
    ShowProtokolBtn = makeButton(QStringLiteral("Показать протокол выгрузки"), BottomPanel);
    // The three buttons share a minimum height of 30 and sit right of the stretch.
    for (QPushButton* b : {ExcelExportBtn, CompleteSverkaBtn, ShowProtokolBtn}) {
        b->setMinimumHeight(30);
        row->addWidget(b);
    }
    column->addLayout(row, 1);
    return BottomPanel;
}

// Binds the controls' signals to the window's handlers; it needs the widgets made by
// CreateControls.
void TfrmAct1N::BindEvents() {
    connect(FormBtn, &QPushButton::clicked, this, &TfrmAct1N::FormBtnClick);
    connect(FilterRG, &RadioGroup::clicked, this, &TfrmAct1N::FilterRGClick);
    connect(FindBtn, &QToolButton::clicked, this, &TfrmAct1N::FindBtnClick);
    // Fires on Enter or when the box loses focus, so a typed name is completed either way.
    connect(PredprComBox->lineEdit(), &QLineEdit::editingFinished, this,
            &TfrmAct1N::PredprComBoxEditingFinished);
    connect(ClearTrashBtn, &QPushButton::clicked, this, &TfrmAct1N::ClearTrashBtnClick);
    connect(CompleteSverkaBtn, &QPushButton::clicked, this, &TfrmAct1N::CompleteSverkaBtnClick);
    connect(ShowProtokolBtn, &QPushButton::clicked, this, &TfrmAct1N::ShowProtokolBtnClick);
    connect(ExcelExportBtn, &QPushButton::clicked, this, &TfrmAct1N::ExcelExportBtnClick);
    // A name typed without an extension gets the one of the file type chosen.
    connect(ExcelSaveDialog, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        // "xlsx (*.xlsx)" starts with "xlsx" and gives xlsx; "xls (*.xls)" does not and gives xls.
        ExcelSaveDialog->setDefaultSuffix(filter.startsWith(QLatin1String("xlsx"))
                                              ? QStringLiteral("xlsx")
                                              : QStringLiteral("xls"));
    });
    // A box changed by the program runs its click handler too.
    connect(CheckAllCB, &QCheckBox::toggled, this, &TfrmAct1N::CheckAllCBClick);
    connect(UnCheckAllCB, &QCheckBox::toggled, this, &TfrmAct1N::UnCheckAllCBClick);
    // A change of sort markers reorders the model through SverkaDBGridEhSortMarkingChanged, which
    // keeps the current row.
    connect(SverkaDBGridEh, &grid::DataGrid::sortMarkingChanged, this,
            &TfrmAct1N::SverkaDBGridEhSortMarkingChanged);
}

} // namespace quillon
