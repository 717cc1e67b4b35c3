#include "cleanup/trashreport.h"

namespace quillon {

QStringList trashReportLines(const TrashCounts& counts) {
    return {QStringLiteral("Уборка \"мусора\" из сверки завершена."),
            QStringLiteral("Убрано товарных документов - %1").arg(counts.goods),
            QStringLiteral("Убрано документов бух.справок - %1").arg(counts.notes)};
}

QString trashReportMessage(const TrashCounts& counts) {
    // The users' other programs have always written these lines with LF before CR.
    return trashReportLines(counts).join(QStringLiteral("\n\r"));
}

QString trashErrorPrefix() {
    return QStringLiteral("Ошибка при уборке \"мусора\": ");
}

} // namespace quillon
