/*
 * Runs the portal export over an Act1NData and a files::FileOperations. Each distinct agreeing
 * invoice is checked and copied, and the report collects the counts and failures. The marks are
 * written only afterwards, so the held-back list is complete before markReconciled sees it.
 */
#include "data/portalexport.h"

#include "data/act1ndata.h"
#include "files/fileoperations.h"
#include "invoice/invoicenumber.h"

#include <QSet>

namespace quillet {

PortalExportReport exportForPortal(Act1NData& data, const QString& incoming,
                                   const QString& outgoing, files::FileOperations& files) {
    PortalExportReport report;
    QSet<QString> done;
    for (const QString& nsf : data.agreeingInvoices()) {
        // An invoice standing on several rows is copied once.
        if (done.contains(nsf))
            continue;
        done.insert(nsf);
        const QString file = invoice::fileName(nsf);
        if (!files.exists(incoming + file)) {
            ++report.missing;
            continue;
        }
        QString failure;
        // On failure, copy fills `failure`. The invoice goes to heldBack and its text to failures
        // at the same index.
        if (files.copy(incoming + file, outgoing + file, failure)) {
            ++report.copied;
        } else {
            report.heldBack << nsf;
            report.failures << QStringLiteral("%1: %2").arg(file, failure);
        }
    }
    // This runs even when nothing was copied. A missing file does not hold an invoice back.
    data.markReconciled(report.heldBack);
    return report;
}

// Only the first failure's text is shown; the rest stay in the report.
QString heldBackMessage(const PortalExportReport& report) {
    if (report.heldBack.isEmpty())
        return QString();
    // Lines end with a line feed and a carriage return, as in every message of the suite.
    return QStringLiteral("Не удалось скопировать в папку отправки файлы ЭСЧФ:\n\r%1\n\r"
                          "Эти ЭСЧФ не отмечены как сверенные и войдут в следующую сверку.\n\r"
                          "Первая ошибка: %2")
        .arg(report.heldBack.join(QStringLiteral("\n\r")), report.failures.first());
}

} // namespace quillet
