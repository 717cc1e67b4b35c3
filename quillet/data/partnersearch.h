#pragma once

#include "partner/partnerlist.h"

#include <QSqlDatabase>
#include <optional>

namespace quillet {

// The partner finder's walk through the partners whose name contains a text (qNPredprF):
// each call gives the next match in name order; past the last one it gives none and starts
// over. The matches are read when the walk starts and kept until it is closed.
class PartnerSearch {
public:
    explicit PartnerSearch(QSqlDatabase connection) : connection_(std::move(connection)) {}

    // The next match of the partners whose name contains `text` ("%" and "_" in it act as
    // wildcards); a walk already started goes on, whatever the text. Throws db::DbError.
    std::optional<partner::Partner> next(const QString& text);

    // Ends the walk: the next call starts with the first match.
    void close();
    bool isOpen() const { return open_; }

private:
    QSqlDatabase connection_;
    QList<partner::Partner> matches_;
    int current_ = 0;
    bool open_ = false;
};

} // namespace quillet
