#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace widgets {

// A date box: shows its date as ДД.ММ.ГГГГ and opens a calendar under its arrow (or Alt+Down,
// F4). Typing overwrites: a digit at the start of the day, month or year replaces that part,
// a dot ends the part and goes on to the next, so "15" typed into the day gives the 15th of
// the shown month and "15.10.2026" typed anywhere from the start gives that date. What was
// typed is taken on Enter, on leaving the box and by commitTyped(); a text that is no date is
// refused visibly: it stays, in red, with the reason as its tool tip, and the date is kept.
// Up and Down step a day, Page Up and Page Down a month.
class DatePicker : public QLineEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The date last set or accepted.
    QDate date() const { return date_; }
    void setDate(const QDate& date);

    // Takes the typed text: true when the box now holds a date, false when the text is
    // refused (then the box says why and date() is unchanged).
    bool commitTyped();
    // The box shows a text it refused.
    bool isRefused() const { return refused_; }

    QCalendarWidget* calendarWidget() const { return calendar_; }
    void showCalendar();
    bool isCalendarShown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The date changed, by the program or by the user.
    void dateChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void showRefusal(bool refused);
    void typeDigit(QKeyEvent* event);
    void endPart();

    QDate date_;
    bool refused_ = false;
    QWidget* popup_;
    QCalendarWidget* calendar_;
};

} // namespace widgets
