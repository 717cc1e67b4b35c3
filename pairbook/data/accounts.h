#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace pairbook {

// One account of the chart (a row of tbSprSchet).
struct Account {
    int id = 0; // idSchetSubSchet
    int kodSchet = 0;
    int kodSubSchet = 0;
};

// "90.1" for account 90, sub-account 1; empty when either code is missing, as for a pair
// whose account has left the chart.
QString accountText(const QVariant& kodSchet, const QVariant& kodSubSchet);

// The accounts offered by the four account boxes, in the list's order: an entry's position
// in any box is its position here.
class AccountList {
public:
    AccountList() = default;
    explicit AccountList(QList<Account> accounts) : accounts_(std::move(accounts)) {}

    const QList<Account>& accounts() const { return accounts_; }
    int size() const { return int(accounts_.size()); }
    const Account& at(int index) const { return accounts_.at(index); }
    QStringList texts() const;

    // Position of the account with this idSchetSubSchet, or -1.
    int indexOfId(const QVariant& id) const;
    // Position of the entry whose text is exactly `text`, or -1.
    int indexOfText(const QString& text) const;

private:
    QList<Account> accounts_;
};

} // namespace pairbook
