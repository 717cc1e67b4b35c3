#pragma once

#include "data/accounts.h"
#include "data/pairrow.h"

#include <QList>
#include <QSqlDatabase>

namespace pairbook {

// The statements of the posting-pair directory on one open connection whose default database
// is buh. Every call throws db::DbError with the server's message on failure.
class PairStore {
public:
    explicit PairStore(QSqlDatabase connection) : connection_(std::move(connection)) {}

    // SprSchet: the accounts open for postings, ordered by account and sub-account.
    QList<Account> accounts() const;
    // SFSverka: every pair with the codes of its accounts, in the list's own order.
    QList<PairRow> pairs() const;

    // INSSFSverka: adds the triple unless it is stored already.
    void insert(int debitId, int creditId, int prizn) const;
    // UPDSFSverka: rewrites row `id` unless the new triple is stored already (in any row).
    void update(int id, int debitId, int creditId, int prizn) const;
    // DELSFSverka.
    void remove(int id) const;

private:
    QSqlDatabase connection_;
};

} // namespace pairbook
