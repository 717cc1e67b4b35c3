/*
 * Builds the "code.subcode" text of an account and finds accounts in an AccountList by id or by
 * that text. Each lookup scans from the front and returns the first match.
 */
#include "data/accounts.h"

namespace pairbook {

QString accountText(const QVariant& kodSchet, const QVariant& kodSubSchet) {
    if (kodSchet.isNull() || kodSubSchet.isNull())
        return QString();
    // Both codes are read as integers and joined by a dot: 90 and 1 give "90.1".
    return QString::number(kodSchet.toLongLong()) + QLatin1Char('.') +
           QString::number(kodSubSchet.toLongLong());
}

QStringList AccountList::texts() const {
    QStringList out;
    out.reserve(accounts_.size());
    for (const Account& a : accounts_)
        out << accountText(a.kodSchet, a.kodSubSchet);
    return out;
}

int AccountList::indexOfId(const QVariant& id) const {
    if (id.isNull())
        return -1;
    const qlonglong wanted = id.toLongLong();
    for (int i = 0; i < size(); ++i)
        if (accounts_[i].id == wanted)
            return i;
    return -1;
}

int AccountList::indexOfText(const QString& text) const {
    for (int i = 0; i < size(); ++i)
        if (accountText(accounts_[i].kodSchet, accounts_[i].kodSubSchet) == text)
            return i;
    return -1;
}

} // namespace pairbook
