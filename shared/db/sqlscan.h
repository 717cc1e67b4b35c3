#pragma once

#include <QString>
#include <functional>

namespace db {

// What a stretch of SQL text is, as far as rewriting and splitting are concerned.
enum class SqlPiece { Code, String, Comment, QuotedName };

// Cuts T-SQL text into stretches of code, 'strings' (with '' inside), -- and /* */ comments,
// and [bracketed] or "double-quoted" names ([a]]b] and "a""b" with a doubled closing
// character inside), calling `piece` for each in order.
void scanSql(const QString& text, const std::function<void(SqlPiece, int from, int to)>& piece);

} // namespace db
