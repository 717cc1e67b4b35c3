/*
 * A line edit for dates: it has an input mask "00.00.0000", a trailing arrow that opens a popup
 * calendar, and keys for stepping and editing by part. date_ holds the accepted date and changes
 * only through setDate, which rewrites the text and emits dateChanged only when the date actually
 * differs. Typed text becomes a date only in commitTyped, called on Enter, on leaving the box,
 * when the calendar opens and before arrow-key steps. A refused text turns red with a tooltip
 * until it is edited or replaced.
 */
#include "widgets/datepicker.h"

#include "text/dates.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QToolTip>
#include <QVBoxLayout>

namespace widgets {

namespace {

// The parts of the text: the day spans 0 to 2, the month 3 to 5 and the year 6 to 10, end
// exclusive.
const QString kFormat = QStringLiteral("dd.MM.yyyy");
// The parts of "ДД.ММ.ГГГГ": where each starts and where it ends.
constexpr int kPartStart[] = {0, 3, 6};
constexpr int kPartEnd[] = {2, 5, 10};

// Returns the last part whose start is at or before the position: 4 gives the month, 2 still gives
// the day.
int partAt(int position) {
    for (int i = 2; i >= 0; --i)
        if (position >= kPartStart[i])
            return i;
    return 0;
}

bool isPartStart(int position) {
    return position == kPartStart[0] || position == kPartStart[1] || position == kPartStart[2];
}

// Drawn by the current style, so the arrow matches the platform's own combo boxes.
QIcon arrowIcon(const QWidget* widget) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QStyleOption option;
    option.initFrom(widget);
    option.rect = pixmap.rect();
    widget->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &option, &painter, widget);
    return QIcon(pixmap);
}

} // namespace

DatePicker::DatePicker(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QStringLiteral("00.00.0000;_"));
    QAction* arrow = addAction(arrowIcon(this), QLineEdit::TrailingPosition);
    arrow->setToolTip(QStringLiteral("Календарь"));
    connect(arrow, &QAction::triggered, this, &DatePicker::showCalendar);

    // A Qt::Popup window closes by itself on a click outside it.
    popup_ = new QWidget(this, Qt::Popup);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
        popup_->hide();
        setDate(date);
    });
    // Enter or a double click in the calendar takes the date just as a click does.
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& date) {
        popup_->hide();
        setDate(date);
    });
    // Correcting a refused text: the box is no longer red, and is judged again when taken.
    connect(this, &QLineEdit::textEdited, this, [this] { showRefusal(false); });
    setDate(QDate::currentDate());
}

void DatePicker::setDate(const QDate& date) {
    // The comparison is made before date_ is overwritten; the signal is emitted after the text is
    // updated.
    const bool changed = date != date_;
    date_ = date;
    setText(date.toString(kFormat));
    showRefusal(false);
    if (changed)
        emit dateChanged(date);
}

bool DatePicker::commitTyped() {
    // Unedited text that was never refused already shows date_; a refused text is judged again
    // even when it is unedited.
    if (!isModified() && !refused_)
        return true;
    const QDate typed = text::typedDate(text(), date_);
    if (!typed.isValid()) {
        showRefusal(true);
        // The refusal tooltip is shown at once, just below the box.
        QToolTip::showText(mapToGlobal(rect().bottomLeft()), toolTip(), this);
        return false;
    }
    // setDate rewrites the text, and setText clears the modified flag, so the next commit returns
    // early.
    setDate(typed);
    return true;
}

void DatePicker::showRefusal(bool refused) {
    // Returns early when the state is unchanged, so the palette is not rebuilt on every keystroke.
    if (refused == refused_)
        return;
    refused_ = refused;
    QPalette p = palette();
    // A default QPalette gives the application's normal text colour back.
    p.setColor(QPalette::Text, refused ? QColor(Qt::red) : QPalette().color(QPalette::Text));
    setPalette(p);
    setToolTip(refused ? QStringLiteral("Неверная дата \u00AB%1\u00BB: введите дату в виде "
                                        "ДД.ММ.ГГГГ или только день")
                             .arg(displayText())
                       : QString());
}

void DatePicker::showCalendar() {
    // The calendar opens on the typed date when it is accepted; a refused text leaves date_ as it
    // was.
    commitTyped();
    calendar_->setSelectedDate(date_);
    popup_->adjustSize();
    popup_->move(mapToGlobal(rect().bottomLeft()));
    popup_->show();
    calendar_->setFocus();
}

bool DatePicker::isCalendarShown() const {
    return popup_->isVisible();
}

QSize DatePicker::sizeHint() const {
    // Room for the date, the arrow and the frame.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000 "));
    // 34 pixels are left for the arrow and the frame beside the sample date's width.
    return QSize(text + 34, QLineEdit::sizeHint().height());
}

QSize DatePicker::minimumSizeHint() const {
    // Layouts may never squeeze the box below the room for a whole date.
    return sizeHint();
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so the keypad's arrows act like the main ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_Down && modifiers == Qt::AltModifier) || key == Qt::Key_F4) {
        showCalendar();
        return;
    }
    // Up and Down step a day, PageUp and PageDown a month (QDate::addMonths clamps 31.03 to the
    // end of February); nothing happens while the typed text is refused.
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down ||
                                        key == Qt::Key_PageUp || key == Qt::Key_PageDown)) {
        if (commitTyped()) {
            const int step = key == Qt::Key_Up || key == Qt::Key_PageUp ? 1 : -1;
            setDate(key == Qt::Key_Up || key == Qt::Key_Down ? date_.addDays(step)
                                                             : date_.addMonths(step));
        }
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commitTyped();
        // After committing, the key still goes to QLineEdit, so its own Enter handling runs.
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    if (typed.size() == 1 && typed.at(0).isDigit()) {
        typeDigit(event);
        return;
    }
    // Any of these four characters ends the current part instead of being typed.
    if (typed == QLatin1String(".") || typed == QLatin1String(",") || typed == QLatin1String("/") ||
        typed == QLatin1String("-")) {
        endPart();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DatePicker::typeDigit(QKeyEvent* event) {
    // A digit at the start of a part begins that part afresh.
    const int position = cursorPosition();
    // For example, with "15.10.2026" and the cursor at 3, the month "10" is cleared and the digit
    // starts it afresh.
    if (!hasSelectedText() && isPartStart(position)) {
        const int part = partAt(position);
        setSelection(kPartStart[part], kPartEnd[part] - kPartStart[part]);
        del();
    }
    QLineEdit::keyPressEvent(event);
}

void DatePicker::endPart() {
    // A dot inside a part ends it there; at the start of a part it is the dot just passed.
    const int position = cursorPosition();
    // Ignored with a selection, at a part's start, or past the year.
    if (hasSelectedText() || isPartStart(position) || position >= kPartEnd[2])
        return;
    const int part = partAt(position);
    if (position < kPartEnd[part]) {
        // For example, after typing "1" as the day with the cursor at 1, the rest of the day is
        // cleared and the cursor jumps to the month at 3.
        setSelection(position, kPartEnd[part] - position);
        del();
    }
    setCursorPosition(part < 2 ? kPartStart[part + 1] : kPartEnd[2]);
}

void DatePicker::focusOutEvent(QFocusEvent* event) {
    // The calendar taking the focus is no leaving of the box.
    if (!popup_->isVisible())
        commitTyped();
    QLineEdit::focusOutEvent(event);
}

} // namespace widgets
