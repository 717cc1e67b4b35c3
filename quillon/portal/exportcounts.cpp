/*
 * Tallies file outcomes into exported and not-exported counts, then turns them, with the posting
 * count, into the closing message of an export.
 */
#include "portal/exportcounts.h"

namespace quillon {

void ExportCounts::count(FileOutcome outcome) {
    // Moved and ExportedBefore raise exported; NotCopied and Missing raise notExported.
    if (countsAsExported(outcome))
        ++exported;
    else
        ++notExported;
}

QString resultMessage(const ExportCounts& counts) {
    // The users' other programs have always written these lines with LF before CR.
    const QString br = QStringLiteral("\n\r");
    // With nothing exported the postings are not reported: 0 exported and 3 not exported give only
    // the zero line and the hint to see the protocol.
    if (counts.exported == 0)
        return QStringLiteral("Выгружено ЭСЧФ - 0 ") + br + QStringLiteral("Смотрите протокол.");
    const QString postings = QStringLiteral("Сформировано проводок - %1").arg(counts.postings);
    // Example: 5 exported, 0 not exported and 10 postings give three lines: success, 5 exported,
    // 10 postings.
    if (counts.notExported == 0)
        return QStringLiteral("Выгрузка прошла успешно.") + br +
               QStringLiteral("Выгружено ЭСЧФ - %1").arg(counts.exported) + br + postings;
    return QStringLiteral("Выгружено ЭСЧФ - %1").arg(counts.exported) + br +
           QStringLiteral("Не выгружено - %1").arg(counts.notExported) + br + postings + br +
           QStringLiteral("Смотрите протокол.");
}

} // namespace quillon
