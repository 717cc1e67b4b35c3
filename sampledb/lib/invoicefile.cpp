#include "lib/invoicefile.h"

#include "lib/sampledb.h"

#include "invoice/invoicenumber.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace sampledb {

QString moneyText(long long kopecks) {
    const long long a = kopecks < 0 ? -kopecks : kopecks;
    return QStringLiteral("%1%2.%3")
        .arg(kopecks < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

namespace {

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

const char* typeName(int type) {
    switch (type) {
    case 2:
        return "ADDITIONAL";
    case 3:
        return "FIXED";
    default:
        return "ORIGINAL";
    }
}

} // namespace

void writeInvoiceFile(const QString& folder, const InvoiceXml& inv, QStringList* written) {
    QString x;
    x.reserve(2048);
    x += QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<issuance sender=\"%1\">\n")
             .arg(inv.senderUnn);
    x +=
        QStringLiteral("  <general>\n    <number>%1</number>\n    <dateIssuance>%2</dateIssuance>\n"
                       "    <dateTransaction>%3</dateTransaction>\n"
                       "    <documentType>%4</documentType>\n")
            .arg(inv.nsf, inv.dateIssuance.toString(Qt::ISODate),
                 inv.dateTransaction.toString(Qt::ISODate),
                 QLatin1String(typeName(inv.documentType)));
    if (!inv.earlierNsf.isEmpty())
        x += QStringLiteral("    <invoice>%1</invoice>\n").arg(inv.earlierNsf);
    x += QStringLiteral("  </general>\n  <provider>\n    <unp>%1</unp>\n    <name>%2</name>\n"
                        "  </provider>\n  <recipient>\n    <unp>%3</unp>\n    <name>%4</name>\n"
                        "  </recipient>\n  <deliveryCondition>\n    <documents>\n")
             .arg(inv.senderUnn, escaped(inv.senderName), inv.recipientUnn,
                  escaped(inv.recipientName));
    for (const InvoiceXml::Document& d : inv.documents)
        x += QStringLiteral("      <document>\n        <date>%1</date>\n        <seria>%2</seria>\n"
                            "        <number>%3</number>\n      </document>\n")
                 .arg(d.date.toString(Qt::ISODate), escaped(d.seria), escaped(d.number));
    x += QStringLiteral("    </documents>\n  </deliveryCondition>\n"
                        "  <roster totalCost=\"%1\" totalVat=\"%2\" totalCostVat=\"%3\">\n")
             .arg(moneyText(inv.totalCost), moneyText(inv.totalVat),
                  moneyText(inv.totalCost + inv.totalVat));
    int n = 0;
    for (const InvoiceXml::Line& l : inv.lines)
        x += QStringLiteral("    <rosterItem number=\"%1\" name=\"%2\" cost=\"%3\" rate=\"%4\""
                            " summaVat=\"%5\" costVat=\"%6\"/>\n")
                 .arg(++n)
                 .arg(escaped(l.name), moneyText(l.cost), l.rate, moneyText(l.vat),
                      moneyText(l.cost + l.vat));
    x += QStringLiteral("  </roster>\n");
    // A stand-in for the sender's signature: a digest of what it signs.
    const QByteArray body = x.toUtf8();
    x += QStringLiteral("  <Signature algorithm=\"bign-with-hbelt\">%1</Signature>\n</issuance>\n")
             .arg(QString::fromLatin1(
                 QCryptographicHash::hash(body, QCryptographicHash::Sha256).toBase64()));

    const QString path = QDir(folder).filePath(invoice::fileName(inv.nsf));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString()));
    if (written)
        written->append(path);
    if (f.write(x.toUtf8()) < 0 || !f.flush())
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString()));
}

} // namespace sampledb
