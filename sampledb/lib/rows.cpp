#include "lib/rows.h"

#include "db/batch.h"
#include "invoice/invoicenumber.h"

#include <QSqlQuery>

namespace sampledb::rows {

namespace {

QVariant orNull(const QString& s) {
    return s.isNull() ? QVariant() : QVariant(s);
}
QVariant orNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

QVariant scalar(const QSqlDatabase& c, const QString& sql, const QVariantMap& p) {
    QSqlQuery q = db::exec(c, sql, p);
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

void addSumLine(const QSqlDatabase& c, int idDoc, int debit, int credit, double summ) {
    db::exec(c,
             QStringLiteral("INSERT INTO tbSumTovOt (IdDoc, IdSchetSubschetDt, IdSchetSubschetKt,"
                            " Summ) VALUES (:doc, :dt, :kt, :summ)"),
             {{QStringLiteral("doc"), idDoc},
              {QStringLiteral("dt"), debit},
              {QStringLiteral("kt"), credit},
              {QStringLiteral("summ"), summ}});
}

int addGoodsDocument(const QSqlDatabase& c, const GoodsDocument& d) {
    int id = d.idDoc;
    if (id == 0)
        id = scalar(c, QStringLiteral("SELECT IsNull(max(IdDoc), 0) + 1 FROM tbTovOt"), {}).toInt();
    db::exec(c,
             QStringLiteral("INSERT INTO tbTovOt (IdDoc, IdTovOt, IdTipDoc, IdPredprPar, NumDocTov,"
                            " Seria, DateDoc, Tara1, sv, NSF) VALUES (:id, :report, :tip, :partner,"
                            " :number, :seria, :date, :tare, :sv, :nsf)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("report"), d.goodsReport},
              {QStringLiteral("tip"), d.tipDoc},
              {QStringLiteral("partner"), d.partner},
              {QStringLiteral("number"), orNull(d.number)},
              {QStringLiteral("seria"), orNull(d.seria)},
              {QStringLiteral("date"), orNull(d.date)},
              {QStringLiteral("tare"), d.tare != 0 ? QVariant(d.tare) : QVariant()},
              {QStringLiteral("sv"), d.sv},
              {QStringLiteral("nsf"), orNull(d.nsf)}});
    const bool in = d.tipDoc == 9;
    auto line = [&](int goodsSide, double summ) {
        if (summ != 0)
            addSumLine(c, id, in ? goodsSide : ref::kAcc60_1, in ? ref::kAcc60_1 : goodsSide, summ);
    };
    line(ref::kAcc41_1, d.amount);
    line(ref::kAcc41_3, d.tare);
    line(ref::kAcc18_1, d.vat);
    return id;
}

int addNoteLine(const QSqlDatabase& c, const NoteLine& n) {
    const int id =
        scalar(c, QStringLiteral("SELECT IsNull(max(NumZap), 0) + 1 FROM tbSpravka"), {}).toInt();
    db::exec(c,
             QStringLiteral("INSERT INTO tbSpravka (NumZap, NumBuhSpr, Mes, NumDoc, DataDoc,"
                            " NumDocPart, DataDocPart, IdPredpr, IdSchetSubSchetDt, PrizAuDt,"
                            " IdSchetSubSchetKt, PrizAuKt, Summ, PrizRej, Id$R, IdPrizLog,"
                            " IdNameUsl, sv, NSF) VALUES (:id, :spr, :mes, :num, :dd, :numPart,"
                            " :ddPart, :predpr, :dt, :auDt, :kt, :auKt, :summ, :rej, :val, :log,"
                            " :usl, :sv, :nsf)"),
             {{QStringLiteral("id"), id},
              {QStringLiteral("spr"), n.numBuhSpr},
              {QStringLiteral("mes"), orNull(n.mes)},
              {QStringLiteral("num"), orNull(n.numDoc)},
              {QStringLiteral("dd"), orNull(n.dataDoc)},
              {QStringLiteral("numPart"), orNull(n.numDocPart)},
              {QStringLiteral("ddPart"), orNull(n.dataDocPart)},
              {QStringLiteral("predpr"), n.predpr},
              {QStringLiteral("dt"), n.debit},
              {QStringLiteral("auDt"), orNull(n.auDt)},
              {QStringLiteral("kt"), n.credit},
              {QStringLiteral("auKt"), orNull(n.auKt)},
              {QStringLiteral("summ"), n.summ},
              {QStringLiteral("rej"), n.prizRej},
              {QStringLiteral("val"), n.currency},
              {QStringLiteral("log"), n.idPrizLog},
              {QStringLiteral("usl"), n.idNameUsl},
              {QStringLiteral("sv"), n.sv},
              {QStringLiteral("nsf"), orNull(n.nsf)}});
    return id;
}

QString addInvoice(const QSqlDatabase& c, const Invoice& i) {
    const int year = i.year ? i.year : i.transaction.year();
    const QVariantMap key0{{QStringLiteral("sender"), i.sender}, {QStringLiteral("year"), year}};
    long long number = i.number;
    if (number == 0)
        number =
            scalar(c,
                   QStringLiteral("SELECT IsNull(max(Number), 0) + 1 FROM MainDataBase..invoices"
                                  " WHERE IdSender = :sender AND CompilingYear = :year"),
                   key0)
                .toLongLong();
    QVariantMap key = key0;
    key.insert(QStringLiteral("number"), number);
    const QString unn =
        scalar(c, QStringLiteral("SELECT UNN FROM MainDataBase..tbPredpr WHERE IdPredpr = :sender"),
               key0)
            .toString();

    QVariantMap p = key;
    p.insert(QStringLiteral("type"), i.type);
    p.insert(QStringLiteral("earlier"), orNull(i.earlier));
    p.insert(QStringLiteral("recipient"), i.recipient);
    p.insert(QStringLiteral("issued"), orNull(i.transaction));
    p.insert(QStringLiteral("day"), orNull(i.transaction));
    p.insert(QStringLiteral("cost"), i.cost);
    p.insert(QStringLiteral("vat"), i.vat);
    p.insert(QStringLiteral("costVat"), i.cost + i.vat);
    p.insert(QStringLiteral("sv"), i.sv);
    db::exec(
        c,
        QStringLiteral("INSERT INTO MainDataBase..invoices (IdSender, CompilingYear, Number,"
                       " DocumentType, invoice, IdRecipient, DateIssuance, DateTransaction,"
                       " TotalCost, TotalVat, TotalCostVat, sv) VALUES (:sender, :year, :number,"
                       " :type, :earlier, :recipient, :issued, :day, :cost, :vat, :costVat, :sv)"),
        p);
    for (const InvoiceDocument& d : i.documents) {
        QVariantMap dp = key;
        dp.insert(QStringLiteral("docNumber"), orNull(d.number));
        dp.insert(QStringLiteral("docDate"), orNull(d.date));
        dp.insert(QStringLiteral("seria"), orNull(d.seria));
        db::exec(
            c,
            QStringLiteral("INSERT INTO MainDataBase..Documents (IdSender, CompilingYear, Number,"
                           " DocNumber, DocDate, Seria) VALUES (:sender, :year, :number,"
                           " :docNumber, :docDate, :seria)"),
            dp);
    }
    const QList<VatLine> lines =
        i.lines.isEmpty() ? QList<VatLine>{{1, 20, i.cost, i.vat}} : i.lines;
    for (const VatLine& l : lines) {
        QVariantMap lp = key;
        lp.insert(QStringLiteral("type"), l.rateType);
        lp.insert(QStringLiteral("rate"), l.rate);
        lp.insert(QStringLiteral("cost"), l.cost);
        lp.insert(QStringLiteral("vat"), l.vat);
        lp.insert(QStringLiteral("costVat"), l.cost + l.vat);
        db::exec(
            c,
            QStringLiteral("INSERT INTO MainDataBase..roster (IdSender, CompilingYear, Number,"
                           " Cost, IdRateType, Rate, SummaVat, CostVat) VALUES (:sender, :year,"
                           " :number, :cost, :type, :rate, :vat, :costVat)"),
            lp);
    }
    if (!i.status.isNull()) {
        QVariantMap hp = key;
        hp.insert(QStringLiteral("status"), i.status);
        hp.insert(QStringLiteral("day"), orNull(i.transaction));
        db::exec(
            c,
            QStringLiteral("INSERT INTO MainDataBase..history (IdSender, CompilingYear, Number,"
                           " InvStatus, DateStatus) VALUES (:sender, :year, :number, :status,"
                           " :day)"),
            hp);
    }
    return invoice::nsf(unn, year, number);
}

} // namespace sampledb::rows
