#pragma once

#include <QChar>
#include <QDate>
#include <QString>
#include <Qt>
#include <optional>
#include <stdexcept>

// The reconciliation window's rules, apart from its widgets.
namespace quillet {

// Dates are written day.month.year with dots, as the date boxes' automatic dots assume.
QString dateText(const QDate& date);

// The first day of the month of a day: the default start of the period.
QDate firstDayOfMonth(const QDate& day);

// Whether a character typed into a date box reaches it: digits, Backspace and Escape only.
bool dateBoxTakes(QChar typed);

// The text of a date box after a change: exactly 2 or 5 characters get a dot, so that eight
// digits typed in a row give day.month.year. Any other text stays as it is.
QString withAutomaticDot(const QString& text);

// A date box's text that is no date, named in the message for the user.
class DateTextError : public std::runtime_error {
public:
    explicit DateTextError(const QString& text);
    QString message() const { return QString::fromStdString(what()); }
};

// The period of the two date boxes: none when a box is empty or the end lies before the
// start ("Неверно заданы даты !"); DateTextError for a text that is no date.
struct Period {
    QDate first;
    QDate last;
};
std::optional<Period> periodOf(const QString& firstText, const QString& lastText);

// The name of the Excel file from the chooser's text: ".xls" is appended unless the text
// holds ".xls" anywhere, compared with case (report.xlsx stays, report.XLS gets ".xls").
QString excelFileName(const QString& chosen);

// Whether a key pressed on one of the buttons that run the formation from the keyboard
// (FormBtn, BitBtn1, BitBtn2) runs it: any key but plain Enter and Space (the button's own
// click), Tab and Shift+Tab (moving on) and a modifier pressed alone.
bool keyRunsFormation(int key, Qt::KeyboardModifiers modifiers);

} // namespace quillet
