/*
 * Writes the rows of a test case with parameterised SQL through db::exec on the connection held in
 * rows_. Goods documents take their keys from the nextDoc_ counter, which starts at 1 for each
 * CaseRows; note lines take theirs from the database. Every invoice row, its status row, document
 * rows and roster rows carry CompilingYear 2025 and are keyed by sender and number. That key is
 * how setInvoice, setStatus, document and roster find them.
 */
#include "testing/caserows.h"

#include "db/batch.h"
#include "invoice/invoicenumber.h"

#include <QSqlQuery>

namespace sampledb {

namespace {

// An invalid date becomes a null of string type, so the column gets NULL rather than an empty
// text; a valid one is written as yyyy-MM-dd.
QVariant isoDate(const QDate& d) {
    return d.isValid() ? QVariant(d.toString(Qt::ISODate))
                       : QVariant(QMetaType::fromType<QString>());
}

} // namespace

void CaseRows::exec(const QString& sql, const QVariantMap& parameters) {
    db::exec(rows_, sql, parameters);
}

QVariant CaseRows::scalar(const QString& sql, const QVariantMap& parameters) {
    QSqlQuery q = db::exec(rows_, sql, parameters);
    // No row gives an invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

int CaseRows::goods(int partner, const QString& number, const QDate& date, double amount,
                    const QVariant& vat, int direction) {
    // Keys are handed out 1, 2, 3 in call order by this object; the sum lines below need the key.
    const int id = nextDoc_++;
    exec(QStringLiteral("INSERT INTO tbTovOt (IdDoc, IdTovOt, IdTipDoc, IdPredprPar, NumDocTov, "
                        "DateDoc, Tara1, TaraR1, sv) VALUES (:id, 1, :dir, :p, :n, :d, 0, 0, 0)"),
         {{"id", id}, {"dir", direction}, {"p", partner}, {"n", number}, {"d", isoDate(date)}});
    // Only direction 9 counts as incoming; any other value gets the incoming pairs with debit and
    // credit swapped.
    const bool in = direction == 9;
    goodsLine(id, in ? 3 : 8, in ? 8 : 3, amount);
    // A null vat writes no VAT line; a zero vat still writes a line of 0.
    if (!vat.isNull())
        goodsLine(id, in ? 1 : 8, in ? 8 : 1, vat.toDouble());
    return id;
}

void CaseRows::setGoods(int idDoc, const QString& column, const QVariant& value) {
    // The column name is pasted into the statement text; only the value is bound.
    exec(QStringLiteral("UPDATE tbTovOt SET %1 = :v WHERE IdDoc = :id").arg(column),
         {{"v", value}, {"id", idDoc}});
}

void CaseRows::goodsLine(int idDoc, int debit, int credit, double amount) {
    exec(QStringLiteral("INSERT INTO tbSumTovOt (IdDoc, IdSchetSubschetDt, IdSchetSubschetKt, "
                        "Summ) VALUES (:id, :dt, :kt, :s)"),
         {{"id", idDoc}, {"dt", debit}, {"kt", credit}, {"s", amount}});
}

int CaseRows::noteLine(int partner, const QVariant& numDocPart, const QVariant& numDoc,
                       const QDate& date, const QDate& month, int debit, int credit,
                       double amount) {
    exec(QStringLiteral("INSERT INTO tbSpravka (NumBuhSpr, Mes, NumDoc, DataDoc, NumDocPart, "
                        "DataDocPart, IdPredpr, IdSchetSubSchetDt, IdSchetSubSchetKt, Summ, "
                        "PrizRej, sv) VALUES (1, :m, :n, :d, :np, NULL, :p, :dt, :kt, :s, 1, 0)"),
         {{"m", isoDate(month)},
          {"n", numDoc.isNull() ? QVariant(QMetaType::fromType<QString>()) : numDoc},
          {"d", isoDate(date)},
          {"np", numDocPart.isNull() ? QVariant(QMetaType::fromType<QString>()) : numDocPart},
          {"p", partner},
          {"dt", debit},
          {"kt", credit},
          {"s", amount}});
    // The new line's key is read back as the highest NumZap in tbSpravka.
    return scalar(QStringLiteral("SELECT MAX(NumZap) FROM tbSpravka")).toInt();
}

void CaseRows::setNote(int numZap, const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE tbSpravka SET %1 = :v WHERE NumZap = :id").arg(column),
         {{"v", value}, {"id", numZap}});
}

// Reorders the arguments for invoice::nsf, which takes the year before the number.
QString CaseRows::nsf(const QString& unn, qint64 number, int year) {
    return invoice::nsf(unn, year, number);
}

QString CaseRows::invoice(int sender, qint64 number, const QVariant& docNumber,
                          const QDate& docDate, double cost, double vat, const QDate& transaction,
                          int type, const QVariant& earlier, int status) {
    // The recipient is 1 and TotalCostVat is cost plus vat, so cost 100 and vat 20 store 120.
    // Without a valid transaction date the document date is used.
    exec(QStringLiteral("INSERT INTO MainDataBase..invoices (IdSender, CompilingYear, Number, "
                        "DocumentType, invoice, IdRecipient, DateTransaction, TotalCost, "
                        "TotalVat, TotalCostVat, sv) VALUES (:s, 2025, :n, :t, :e, 1, :dt, :c, "
                        ":v, :cv, 0)"),
         {{"s", sender},
          {"n", number},
          {"t", type},
          {"e", earlier.isNull() ? QVariant(QMetaType::fromType<QString>()) : earlier},
          {"dt", isoDate(transaction.isValid() ? transaction : docDate)},
          {"c", cost},
          {"v", vat},
          {"cv", cost + vat}});
    exec(QStringLiteral("INSERT INTO MainDataBase..history (IdSender, CompilingYear, Number, "
                        "InvStatus) VALUES (:s, 2025, :n, :st)"),
         {{"s", sender}, {"n", number}, {"st", status}});
    // The document row is written only for a non-null docNumber; docDate still serves the
    // transaction date above.
    if (!docNumber.isNull())
        document(sender, number, docNumber.toString(), docDate);
    // The NSF is built from the sender's UNN as stored in MainDataBase.
    const QString unn =
        scalar(QStringLiteral("SELECT UNN FROM MainDataBase..tbPredpr WHERE IdPredpr = :s"),
               {{"s", sender}})
            .toString();
    return nsf(unn, number);
}

void CaseRows::setInvoice(int sender, qint64 number, const QString& column, const QVariant& value) {
    exec(QStringLiteral("UPDATE MainDataBase..invoices SET %1 = :v WHERE IdSender = :s AND "
                        "CompilingYear = 2025 AND Number = :n")
             .arg(column),
         {{"v", value}, {"s", sender}, {"n", number}});
}

void CaseRows::setStatus(int sender, qint64 number, int status) {
    exec(QStringLiteral("UPDATE MainDataBase..history SET InvStatus = :st WHERE IdSender = :s "
                        "AND CompilingYear = 2025 AND Number = :n"),
         {{"st", status}, {"s", sender}, {"n", number}});
}

void CaseRows::document(int sender, qint64 number, const QString& docNumber, const QDate& docDate) {
    exec(QStringLiteral("INSERT INTO MainDataBase..Documents (IdSender, CompilingYear, Number, "
                        "DocNumber, DocDate) VALUES (:s, 2025, :n, :dn, :dd)"),
         {{"s", sender}, {"n", number}, {"dn", docNumber}, {"dd", isoDate(docDate)}});
}

void CaseRows::roster(int sender, qint64 number, int rateType, int rate, double vat) {
    exec(QStringLiteral("INSERT INTO MainDataBase..roster (IdSender, CompilingYear, Number, "
                        "IdRateType, Rate, SummaVat) VALUES (:s, 2025, :n, :t, :r, :v)"),
         {{"s", sender}, {"n", number}, {"t", rateType}, {"r", rate}, {"v", vat}});
}

} // namespace sampledb
