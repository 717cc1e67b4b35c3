/*
 * Walks the text once, from left to right. At the opening of a string, a comment or a quoted name
 * it reports the code gathered since the last piece, then that piece, and goes on with code right
 * after it; whatever is left at the end is reported as code. The pieces therefore cover the text
 * in order with no gap or overlap, empty code stretches are never reported, and an opening that is
 * never closed runs to the end of the text.
 */
#include "db/sqlscan.h"

namespace db {

void scanSql(const QString& text, const std::function<void(SqlPiece, int, int)>& piece) {
    const int n = int(text.size());
    int i = 0, codeStart = 0;
    auto emitCode = [&](int to) {
        if (to > codeStart)
            piece(SqlPiece::Code, codeStart, to);
    };
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        int end = -1;
        SqlPiece kind = SqlPiece::Code;
        if (c == QLatin1Char('\'')) {
            kind = SqlPiece::String;
            int j = i + 1;
            while (j < n) {
                if (text[j] == QLatin1Char('\'')) {
                    // A doubled quote is stepped over as a pair, so 'it''s' stays one string piece
                    // instead of closing after "it".
                    if (j + 1 < n && text[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            end = qMin(j + 1, n);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            kind = SqlPiece::Comment;
            const int j = int(text.indexOf(QLatin1Char('\n'), i));
            // The piece stops before the line break, so the break belongs to the code that
            // follows.
            end = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            kind = SqlPiece::Comment;
            const int j = int(text.indexOf(QLatin1String("*/"), i + 2));
            end = j < 0 ? n : j + 2;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            kind = SqlPiece::QuotedName;
            // A doubled closing character stands for itself: [a]]b] is the name "a]b".
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            int j = i + 1;
            // For [a]]b] the first ']' is followed by another and is skipped with it; the search
            // then finds the last ']', which ends the name.
            while ((j = int(text.indexOf(close, j))) >= 0 && j + 1 < n && text[j + 1] == close)
                j += 2;
            end = j < 0 ? n : j + 1;
        }
        if (end < 0) {
            ++i;
            continue;
        }
        emitCode(i);
        piece(kind, i, end);
        i = codeStart = end;
    }
    emitCode(n);
}

} // namespace db
