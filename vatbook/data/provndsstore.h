#pragma once

#include "data/analyticlist.h"
#include "data/posting.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace vatbook {

// What the directory of permitted postings says of an account pair.
enum class Permission { NotListed = 0, Blocked = 1, Permitted = 2 };

// The statements of the VAT posting directory on one open connection whose default database
// is MainDataBase. Every value is a bound parameter. Every call throws db::DbError with the
// server's message on failure.
class ProvNdsStore {
public:
    explicit ProvNdsStore(QSqlDatabase connection) : connection_(std::move(connection)) {}

    const QSqlDatabase& connection() const { return connection_; }

    // aqryProvNDS: the text of the list, sorted by the debit account's label.
    static QString listText();

    // aqrySchet: the kind of analytics (SchetPriz) of every account, by idSchetSubSchet; an
    // account without a kind is missing.
    QHash<int, int> accountKinds() const;
    // aqryCheckExistSchet: the idSchetSubSchet of the account with these codes; nothing when
    // there is none or a code is not a number of its column.
    std::optional<int> accountId(const QString& code, const QString& subAccount) const;
    // The analytics of an account of kind `schetPriz`: bank (2, 9), cash and personnel (3, 10),
    // general with a rate (4, 5); any other kind has none.
    AnalyticList analytics(int schetPriz, int accountId) const;
    // The account pair in the directory of permitted postings.
    Permission permittedPosting(int debitId, int creditId) const;

    // Adds the posting; returns its id1.
    int insert(const Posting& posting) const;
    void update(int id1, const Posting& posting) const;
    void remove(int id1) const;

private:
    QSqlDatabase connection_;
};

} // namespace vatbook
