#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace vatbook {

// One analytic an analytic box offers: what it shows, the code it keeps, and the VAT rate id
// where the list has one.
struct AnalyticRow {
    QString label;
    QVariant kod;
    QVariant idNds;
};

// The analytics of one account, in the list's order. A list of a kind without rates has no
// rate column; an account of no known kind has an empty list.
class AnalyticList {
public:
    AnalyticList() = default;
    AnalyticList(QList<AnalyticRow> rows, bool hasRate)
        : rows_(std::move(rows)), hasRate_(hasRate) {}

    const QList<AnalyticRow>& rows() const { return rows_; }
    bool isEmpty() const { return rows_.isEmpty(); }
    int size() const { return int(rows_.size()); }
    bool hasRate() const { return hasRate_; }

    // Position of the entry whose code is `code`; trailing blanks of either do not count.
    // -1 when there is none.
    int indexOfCode(const QString& code) const;
    // The rate id of entry `row` as the hidden rate box shows it: empty without a rate column,
    // a row or a rate.
    QString rateText(int row) const;

private:
    QList<AnalyticRow> rows_;
    bool hasRate_ = false;
};

} // namespace vatbook
