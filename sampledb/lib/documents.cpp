/*
 * Fills a sample accounting database with synthetic purchase bookkeeping and e-invoices for a
 * reconciliation to work on. generateDocuments builds one Generator. Its constructor prepares
 * insert statements for the bookkeeping tables (tbTovOt, tbSumTovOt, tbSpravka) and for the
 * attached MainDataBase tables (invoices, Documents, roster, history, tbPredpr). run sets up the
 * partners, then draws weighted cases from kMix until the requested number of bookkeeping
 * documents is written. Each case writes goods documents, note lines and invoices through shared
 * writer methods, which advance common key counters, per-partner number counters and the Summary
 * tallies; some invoices also become XML files in the incoming or sent folder.
 */
#include "lib/documents.h"

#include "lib/invoicefile.h"
#include "lib/random.h"
#include "lib/reference.h"
#include "lib/referencedata.h"
#include "lib/sqlitefile.h"

#include "invoice/invoicenumber.h"

#include <vector>

namespace sampledb {

namespace {

using namespace ref;

// A partner as the generator uses it: key, payer, UNN and name, plus two counters that nextNumber
// and invoice() advance, so each partner's document and invoice numbers keep rising.
struct Party {
    int id;
    int payer; // tbPredpr.IdPlat: the partner key of the reconciliation
    QString unn, name;
    long long docNumber;     // last document number used for the partner
    long long invoiceNumber; // last invoice number of the partner as sender
};

struct Money {
    long long cost = 0, vat = 0; // kopecks
};

// One VAT line of an invoice: IdRateType 1 fixed rate, 2 without VAT, 4 calculated rate.
struct RateLine {
    // 1 writes the rate into roster.Rate, any other type writes NULL; in the XML a line shows the
    // number for 1, "calculated" for 4 and "no_vat" for every other type.
    int rateType = 1;
    // Percent; vatPostings chooses kNds10 only for 10, so both 20 and 25 post as kNds20.
    int rate = 20;
    long long cost = 0, vat = 0;
};

// Sums cost and VAT over the lines; an empty list gives zero for both.
Money total(const QList<RateLine>& lines) {
    Money m;
    for (const RateLine& l : lines)
        m.cost += l.cost, m.vat += l.vat;
    return m;
}

// Rounds half away from zero in kopecks: 15037 at 20 gives 300740, plus 50 is 300790, and dividing
// by 100 gives 3007. -15037 gives -3007 the same way, because integer division truncates toward
// zero.
long long vatOf(long long cost, int rate) {
    const long long v = cost * rate;
    return (v >= 0 ? v + 50 : v - 50) / 100;
}

// A bookkeeping document as an invoice names it; a null series or an invalid date is stored as
// NULL.
struct DocRef {
    QString number, seria;
    QDate date;
};

// The rows invoice() writes for one invoice. invoiceFor fills the usual defaults, and the cases
// change type, earlier, status, reconciled or service before the call.
struct InvoicePlan {
    int sender = 0;
    int recipient = kOwnCompany;
    int type = 1;
    QString earlier; // NSF named by types 2 and 3
    QDate transaction;
    // Each entry becomes one Documents row and one XML document; additional() clears the list so
    // its invoice names no document.
    QList<DocRef> docs;
    QList<RateLine> lines;
    // History status: invoiceFor sets 1 or 2, status5 sets 5, and an annulled reconciled case sets
    // 6 or 7. Statuses 6 and 7 also halve the chance of an XML file.
    int status = 2;
    // Sets sv to 1, fills DateSv and DateSpr, and sends any XML file to the sent folder instead of
    // the incoming one.
    bool reconciled = false;
    // Switches the Documents codes to 603 and draws roster names from the service list.
    bool service = false;
};

// One tbSpravka row in column order; noteLine turns invalid dates and null strings into NULL and
// adds the record number and currency itself.
struct NoteLine {
    int numBuhSpr = 0;
    QDate mes;
    QString numDoc;
    QDate dataDoc;
    QString numDocPart;
    QDate dataDocPart;
    int predpr = 0;
    int dt = 0;
    QString auDt;
    int kt = 0;
    QString auKt;
    long long summ = 0;
    int ndsDt = 0, ndsKt = 0;
    int prizLog = 0, nameUsl = 0;
    int sv = 0;
    QString nsf;
};

// The two spellings of one document number, in the bookkeeping and on the invoice.
struct Numbers {
    // book goes to tbTovOt; invoice goes to the invoice's Documents row and its XML.
    QString book, invoice;
};

// ISO date text, or NULL for a default-constructed or otherwise invalid date.
Value date(const QDate& d) {
    return d.isValid() ? Value(d.toString(Qt::ISODate)) : Value(nullptr);
}
// Only a null QString becomes NULL, while an empty but non-null string is stored as text; seria()
// returns QString() to get NULL.
Value text(const QString& s) {
    return s.isNull() ? Value(nullptr) : Value(s);
}
// Kopecks to rubles as a double: 15037 becomes 150.37.
Value money(long long kopecks) {
    return Value(static_cast<double>(kopecks) / 100.0);
}

// Name pools indexed with rnd_.below(std::size(...)): roster names for goods and for services,
// stems and legal forms for generated partners, and series for seria().
const char* const kGoodsNames[] = {
    "Молоко 3,2% 1 л",    "Сыр \"Российский\" 45%", "Хлеб ржаной нарезной", "Сахар-песок 1 кг",
    "Масло подсолнечное", "Крупа гречневая 900 г",  "Мука пшеничная в/с",   "Чай черный листовой",
    "Кофе растворимый",   "Макаронные изделия",     "Бумага офисная А4",    "Моющее средство",
};
const char* const kServiceNames[] = {"Транспортные услуги", "Услуги по хранению",
                                     "Аренда торгового помещения", "Услуги связи"};
const char* const kStems[] = {"Орион",  "Неман",    "Сож",     "Вяселка", "Березина",
                              "Гарант", "Меридиан", "Свитязь", "Палессе", "Крок",
                              "Агат",   "Верас",    "Дубрава", "Купала"};
const char* const kForms[] = {"ООО", "ОАО", "ЗАО", "ЧУП", "ОДО", "УП"};
const char* const kSeries[] = {"АА", "ЕВ", "ТН", "АВ", "ВЕ"};

// The reconciliation situations the generator can stage; generate sends each one to the case
// method that writes it.
enum class Case {
    Agree,
    Differ,
    DifferFixedByNote,
    BookOnly,
    InvoiceOnly,
    TwoInvoicesOneDoc,
    OneInvoiceTwoDocs,
    Return,
    ServiceNote,
    CalculatedRate,
    Corrected,
    Status5,
    AnnulledAfterReconciliation,
    AlreadyReconciled,
    Sale,
    ZeroVat,
    OtherRecipient,
};

// One entry of the weighted mix; run reads documents to keep the last case from passing the
// requested count.
struct Weight {
    Case what;
    int weight;
    int documents; // bookkeeping documents the case makes at most
};

// The weights add up to 100, so each weight is the percent share of draws; on average Agree takes
// 38 of every 100.
constexpr Weight kMix[] = {
    {Case::Agree, 38, 1},
    {Case::Differ, 8, 1},
    {Case::DifferFixedByNote, 3, 1},
    {Case::BookOnly, 7, 1},
    {Case::InvoiceOnly, 6, 0},
    {Case::TwoInvoicesOneDoc, 3, 1},
    {Case::OneInvoiceTwoDocs, 3, 2},
    {Case::Return, 4, 2},
    {Case::ServiceNote, 10, 1},
    {Case::CalculatedRate, 2, 1},
    {Case::Corrected, 3, 1},
    {Case::Status5, 3, 1},
    {Case::AnnulledAfterReconciliation, 2, 1},
    {Case::AlreadyReconciled, 3, 1},
    {Case::Sale, 2, 1},
    {Case::ZeroVat, 2, 1},
    {Case::OtherRecipient, 1, 0},
};

// Writes the whole sample through prepared statements, in the order the cases are drawn, taking
// keys from nextDoc_ and nextZap_.
class Generator {
public:
    // The documents are dated from the first day of the earliest of `months` months, the
    // generation day's month being the last, up to that day.
    Generator(SqliteFile& db, quint64 seed, int months, QDate today, const Folders& folders)
        : rnd_(seed), today_(today), folders_(folders),
          first_(QDate(today.year(), today.month(), 1).addMonths(1 - months)),
          tovOt_(db, "INSERT INTO tbTovOt (IdDoc, IdTovOt, IdTipDoc, IdPredprPar, NumDocTov, Seria,"
                     " DateDoc, Tara1, TaraR1, sv, NSF) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9,"
                     " ?10, ?11)"),
          sum_(db, "INSERT INTO tbSumTovOt (IdDoc, IdSchetSubschetDt, IdSchetSubschetKt, Summ)"
                   " VALUES (?1, ?2, ?3, ?4)"),
          spravka_(db, "INSERT INTO tbSpravka (NumZap, NumBuhSpr, Mes, NumDoc, DataDoc, NumDocPart,"
                       " DataDocPart, IdPredpr, IdSchetSubSchetDt, PrizAuDt, IdSchetSubSchetKt,"
                       " PrizAuKt, Summ, PrizRej, Id$R, IdNDSDt, IdNDSKt, IdPrizLog, IdNameUsl, sv,"
                       " NSF) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, 1,"
                       " ?14, ?15, ?16, ?17, ?18, ?19, ?20)"),
          invoice_(db, "INSERT INTO MainDataBase.invoices (IdSender, CompilingYear, Number,"
                       " DocumentType, invoice, IdRecipient, DateIssuance, DateTransaction,"
                       " TotalCost, TotalVat, TotalCostVat, sv, DateSv, DateSpr) VALUES (?1, ?2,"
                       " ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)"),
          document_(db, "INSERT INTO MainDataBase.Documents (IdSender, CompilingYear, Number,"
                        " DocTypeCode, BlankCode, Seria, DocNumber, DocDate) VALUES (?1, ?2, ?3,"
                        " ?4, ?5, ?6, ?7, ?8)"),
          roster_(db, "INSERT INTO MainDataBase.roster (IdSender, CompilingYear, Number, Name,"
                      " Count, Cost, IdRateType, Rate, SummaVat, CostVat) VALUES (?1, ?2, ?3, ?4,"
                      " ?5, ?6, ?7, ?8, ?9, ?10)"),
          history_(db, "INSERT INTO MainDataBase.history (IdSender, CompilingYear, Number,"
                       " InvStatus, DateStatus) VALUES (?1, ?2, ?3, ?4, ?5)"),
          predpr_(db, "INSERT INTO MainDataBase.tbPredpr (IdPredpr, NamePredpr, NamePredprShort,"
                      " UNN, IdPlat, OKPO, Adres) VALUES (?1, ?2, ?3, ?4, ?1, ?5, ?6)") {}

    // count is a number of bookkeeping documents, not of cases. Invoice-only cases add none and
    // two-document cases add two, so the number of passes varies. A count of zero writes no rows
    // at all.
    Summary run(int count) {
        makeParties(count);
        int made = 0;
        int totalWeight = 0;
        for (const Weight& w : kMix)
            totalWeight += w.weight;
        while (made < count) {
            // Subtracts weights until the pick falls under one: pick 50 passes Agree (38, leaving
            // 12), Differ (8, leaving 4) and DifferFixedByNote (3, leaving 1), then lands on
            // BookOnly.
            long long pick = rnd_.below(totalWeight);
            const Weight* chosen = &kMix[0];
            for (const Weight& w : kMix) {
                if (pick < w.weight) {
                    chosen = &w;
                    break;
                }
                pick -= w.weight;
            }
            // The last document must not overshoot the count.
            const Case what = chosen->documents > count - made ? Case::Agree : chosen->what;
            // Each pass draws a partner uniformly from parties_ and adds the document count the
            // case returns.
            made += generate(what, party());
        }
        return summary_;
    }

private:
    // Reference partners only go into parties_ and get no tbPredpr row here; generated partners
    // get both a row and a Party. Their number is a hundredth of count, capped at 5000: 20000
    // documents give 200, and fewer than 100 give none.
    void makeParties(int count) {
        for (int id = kFirstPartner; id <= kLastPartner; ++id)
            parties_.push_back(referenceParty(id));
        parties_.push_back(referenceParty(kPartnerBranch));
        const int extra = qMin(5000, count / 100);
        for (int i = 0; i < extra; ++i) {
            const int id = kFirstGeneratedPartner + i;
            const QString stem = QString::fromUtf8(kStems[rnd_.below(std::size(kStems))]);
            const QString name =
                QStringLiteral("%1 \"%2-%3\"")
                    .arg(QString::fromUtf8(kForms[rnd_.below(std::size(kForms))]), stem)
                    .arg(i + 1);
            // IdPlat reuses ?1, so each generated partner is its own payer. OKPO is 6 followed by
            // the id padded to 11 digits, and the address number cycles from 1 to 200.
            predpr_.run({id, name, QStringLiteral("%1-%2").arg(stem).arg(i + 1), partnerUnn(id),
                         QStringLiteral("6%1").arg(id, 11, 10, QLatin1Char('0')),
                         QStringLiteral("г. Брест, ул. Складская, %1").arg(i % 200 + 1)});
            parties_.push_back(
                {id, id, partnerUnn(id), name, rnd_.between(1, 900), rnd_.between(1, 400)});
        }
    }

    // A reference partner with fresh random counters. The branch gets kPartner as its payer, so
    // the note lines of differFixedByNote and the VAT postings go to the parent.
    Party referenceParty(int id) {
        return {id,
                id == kPartnerBranch ? kPartner : id,
                partnerUnn(id),
                organisationName(id),
                rnd_.between(1, 900),
                rnd_.between(1, 400)};
    }

    Party& party() { return parties_[rnd_.below(static_cast<long long>(parties_.size()))]; }

    // A day from first_ through today_, both included.
    QDate someDate() { return first_.addDays(rnd_.below(first_.daysTo(today_) + 1)); }
    // d plus up to upTo days, but never later than today_, so a document dated today gets an
    // invoice dated today.
    QDate later(const QDate& d, int upTo) {
        const QDate l = d.addDays(rnd_.below(upTo + 1));
        return l > today_ ? today_ : l;
    }

    // Advances the partner's document counter by a draw of between(1, 4) and returns the new
    // value, so the numbers rise with gaps.
    long long nextNumber(Party& p) { return p.docNumber += rnd_.between(1, 4); }

    // r picks one of five spellings in every 100 draws: 70 plain on both sides, 8 with a 00 prefix
    // on one side, 6 with a space before the last digit on the invoice, 6 with a dot before the
    // last two digits on one side, and 10 with the ТН- prefix on both.
    Numbers numbers(Party& p) {
        const long long k = nextNumber(p);
        const QString plain = QString::number(k);
        const long long r = rnd_.below(100);
        if (r < 70)
            return {plain, plain};
        if (r < 78) {
            const QString zeros = QStringLiteral("00") + plain;
            return rnd_.percent(50) ? Numbers{zeros, plain} : Numbers{plain, zeros};
        }
        // 123 becomes "12 3"; a single digit gets no space, so both sides then match.
        if (r < 84) {
            QString blank = plain;
            if (blank.size() > 1)
                blank.insert(blank.size() - 1, QLatin1Char(' '));
            return {plain, blank};
        }
        // 1234 becomes "12.34"; two digits or fewer get no dot.
        if (r < 90) {
            QString dot = plain;
            if (dot.size() > 2)
                dot.insert(dot.size() - 2, QLatin1Char('.'));
            return rnd_.percent(50) ? Numbers{plain, dot} : Numbers{dot, plain};
        }
        const QString lettered = QStringLiteral("ТН-%1").arg(plain);
        return {lettered, lettered};
    }

    // Returns a series from kSeries 60 percent of the time, otherwise a null string that text()
    // stores as NULL.
    QString seria() {
        return rnd_.percent(60) ? QString::fromUtf8(kSeries[rnd_.below(std::size(kSeries))])
                                : QString();
    }

    // Kopecks: 5 to 3000 rubles, twenty times larger a tenth of the time, plus random kopecks; 150
    // rubles and 37 kopecks give 15037.
    long long amount() {
        long long rub = rnd_.between(5, 3000);
        if (rnd_.percent(10))
            rub *= 20;
        return rub * 100 + rnd_.below(100);
    }

    // Per 100 draws the VAT layout is: 70 one line at 20, 15 one line at 10, 12 a split between 20
    // and 10, and 3 one line at 25.
    QList<RateLine> rateLines(long long cost) {
        const long long r = rnd_.below(100);
        if (r < 70)
            return {{1, 20, cost, vatOf(cost, 20)}};
        if (r < 85)
            return {{1, 10, cost, vatOf(cost, 10)}};
        if (r < 97) {
            // 60 percent of the cost at 20 and the rest at 10: 15037 splits into 9022 and 6015, so
            // no kopeck is lost.
            const long long first = cost * 6 / 10;
            return {{1, 20, first, vatOf(first, 20)},
                    {1, 10, cost - first, vatOf(cost - first, 10)}};
        }
        return {{1, 25, cost, vatOf(cost, 25)}};
    }

    // --- Writers ---

    int goodsDocument(const Party& p, int tip, const QString& number, const QString& series,
                      const QDate& day, Money m, long long tare, int sv = 0,
                      const QString& nsf = QString()) {
        const int id = nextDoc_++;
        Value tara1 = nullptr, taraR1 = nullptr;
        // Tare goes to Tara1 three times in four; otherwise Tara1 is 0 and the amount goes to
        // TaraR1.
        if (tare > 0) {
            if (rnd_.percent(75))
                tara1 = money(tare);
            else
                tara1 = 0, taraR1 = money(tare);
        }
        // A few documents were never touched by a reconciliation: no mark at all.
        const Value mark = sv ? Value(sv) : rnd_.percent(5) ? Value(nullptr) : Value(0);
        // The goods report is chosen for each document, half for the shop and half for the
        // warehouse.
        const int report = rnd_.percent(50) ? kGoodsReportShop : kGoodsReportWarehouse;
        tovOt_.run({id, report, tip, p.id, text(number), text(series), date(day), tara1, taraR1,
                    mark, text(nsf)});
        // Type 9 posts goods, tare and VAT as debits against a credit to kAcc60_1. Any other type,
        // such as the return documents of type 10, reverses each pair.
        const bool in = tip == 9;
        auto line = [&](int goodsSide, long long summ) {
            if (summ != 0)
                sum_.run({id, in ? goodsSide : kAcc60_1, in ? kAcc60_1 : goodsSide, money(summ)});
        };
        // 30 percent of the time a cost over 1000 kopecks is split into a third and the rest, so
        // the lines still add up to the cost; a zero sum writes no line.
        if (m.cost > 1000 && rnd_.percent(30)) {
            const long long part = m.cost / 3;
            line(kAcc41_1, part);
            line(kAcc41_1, m.cost - part);
        } else {
            line(kAcc41_1, m.cost);
        }
        line(kAcc41_3, tare);
        line(kAcc18_1, m.vat);
        if (in && rnd_.percent(30)) // trade margin: no pair of the reconciliation
            sum_.run({id, kAcc41_2, kAcc42_1, money(m.cost / 4)});
        ++summary_.goodsDocuments;
        return id;
    }

    // A sale of type 10 with no invoice: kAcc62_1 against kAcc90_1 for cost plus VAT, and kAcc90_2
    // against kAcc68_2 for the VAT at 20 percent.
    int saleDocument(Party& p) {
        const int id = nextDoc_++;
        const long long cost = amount();
        const long long vat = vatOf(cost, 20);
        tovOt_.run({id, kGoodsReportShop, 10, p.id, QString::number(nextNumber(p)), nullptr,
                    date(someDate()), nullptr, nullptr, 0, nullptr});
        sum_.run({id, kAcc62_1, kAcc90_1, money(cost + vat)});
        sum_.run({id, kAcc90_2, kAcc68_2, money(vat)});
        ++summary_.goodsDocuments;
        return id;
    }

    // NumZap takes the next value of nextZap_; PrizRej is the constant 1 in the statement, and
    // Id$R is always kCurrencyByn.
    void noteLine(const NoteLine& n) {
        spravka_.run({nextZap_++,
                      n.numBuhSpr,
                      date(n.mes),
                      text(n.numDoc),
                      date(n.dataDoc),
                      text(n.numDocPart),
                      date(n.dataDocPart),
                      n.predpr,
                      n.dt,
                      text(n.auDt),
                      n.kt,
                      text(n.auKt),
                      money(n.summ),
                      kCurrencyByn,
                      Value::orNull(n.ndsDt),
                      Value::orNull(n.ndsKt),
                      Value::orNull(n.prizLog),
                      Value::orNull(n.nameUsl),
                      n.sv,
                      text(n.nsf)});
        ++summary_.noteLines;
    }

    // The VAT postings an export formed for an invoice ("Y " + NSF), on the directory's rows.
    void vatPostings(const QString& nsf, const Party& p, const DocRef& doc,
                     const QList<RateLine>& lines, const QDate& day) {
        // One posting per VAT line with that line's VAT: debit kAcc68_2 with analytic 01, credit
        // kAcc18_1 with the rate as analytic, and the document number both as the document and as
        // the partner's document.
        for (const RateLine& l : lines) {
            NoteLine n;
            n.numBuhSpr = kVatNoteNumber;
            n.mes = day;
            n.numDoc = doc.number;
            n.dataDoc = doc.date;
            n.numDocPart = doc.number;
            n.dataDocPart = doc.date;
            n.predpr = p.payer;
            n.dt = kAcc68_2;
            n.auDt = QStringLiteral("01");
            n.kt = kAcc18_1;
            n.auKt = QString::number(l.rate);
            n.summ = l.vat;
            n.ndsDt = kNds20;
            n.ndsKt = l.rate == 10 ? kNds10 : kNds20;
            n.nsf = QStringLiteral("Y ") + nsf;
            noteLine(n);
        }
    }

    // Writes the invoice with its Documents, roster and history rows, maybe writes an XML file,
    // and returns the NSF so later invoices can name it. Each call advances the partner's invoice
    // counter, so the two invoices of twoInvoicesOneDoc get different numbers.
    QString invoice(Party& p, const InvoicePlan& plan) {
        const int year = plan.transaction.year();
        const long long number = p.invoiceNumber += rnd_.between(1, 3);
        const QString nsf = ::invoice::nsf(p.unn, year, number);
        const Money m = total(plan.lines);
        // Issued up to two days after the transaction, capped at today_; the history row uses the
        // same day.
        const QDate issued = later(plan.transaction, 2);
        Value dateSv = nullptr, dateSpr = nullptr;
        // A reconciled invoice gets one day up to five after the transaction: DateSv is that day
        // at 10 hours and a random minute, and DateSpr is the same day.
        if (plan.reconciled) {
            const QDate day = later(plan.transaction, 5);
            dateSv = day.toString(Qt::ISODate) +
                     QStringLiteral(" 10:%1:00").arg(rnd_.below(60), 2, 10, QLatin1Char('0'));
            dateSpr = date(day);
        }
        invoice_.run({p.id, year, number, plan.type, text(plan.earlier), plan.recipient,
                      date(issued), date(plan.transaction), money(m.cost), money(m.vat),
                      money(m.cost + m.vat), plan.reconciled ? 1 : 0, dateSv, dateSpr});
        // Services use document type 603 and blank 603; goods use 602 and 402.
        for (const DocRef& d : plan.docs)
            document_.run({p.id, year, number, plan.service ? 603 : 602,
                           plan.service ? QStringLiteral("603") : QStringLiteral("402"),
                           text(d.seria), d.number, date(d.date)});
        InvoiceXml xml;
        for (const RateLine& l : plan.lines) {
            const QString name =
                QString::fromUtf8(plan.service ? kServiceNames[rnd_.below(std::size(kServiceNames))]
                                               : kGoodsNames[rnd_.below(std::size(kGoodsNames))]);
            // Count is a random quantity from 1 to 200 and has no link to the cost.
            Value rate = l.rateType == 1 ? Value(l.rate) : Value(nullptr);
            roster_.run({p.id, year, number, name, static_cast<double>(rnd_.between(1, 200)),
                         money(l.cost), l.rateType, rate, money(l.vat), money(l.cost + l.vat)});
            xml.lines.push_back({name, l.cost, l.vat,
                                 l.rateType == 1   ? QString::number(l.rate)
                                 : l.rateType == 4 ? QStringLiteral("calculated")
                                                   : QStringLiteral("no_vat")});
        }
        history_.run({p.id, year, number, plan.status, date(issued)});
        ++summary_.invoices;

        // Most files wait in the incoming folder; some were handed on, some never came.
        const QString* folder = nullptr;
        // One draw decides the file. A reconciled invoice goes to sent 80 times in 100. Status 6
        // or 7 goes to incoming 50 times in 100. Any other invoice goes to incoming 88, sent 4 and
        // nowhere 8 times in 100. The reconciled test comes first, so an annulled reconciled
        // invoice follows the 80 in 100 rule.
        const long long r = rnd_.below(100);
        if (plan.reconciled)
            folder = r < 80 ? &folders_.sent : nullptr;
        else if (plan.status == 6 || plan.status == 7)
            folder = r < 50 ? &folders_.incoming : nullptr;
        else
            folder = r < 88 ? &folders_.incoming : r < 92 ? &folders_.sent : nullptr;
        // The roster names were drawn above whether or not a file is written, so the draws that
        // follow stay the same either way.
        if (folder) {
            xml.nsf = nsf;
            xml.documentType = plan.type;
            xml.earlierNsf = plan.earlier;
            xml.dateIssuance = issued;
            xml.dateTransaction = plan.transaction;
            xml.senderUnn = p.unn;
            xml.senderName = p.name;
            xml.recipientUnn = QString::fromUtf8(kOwnUnn);
            xml.recipientName = QStringLiteral("ООО \"Северный дом\"");
            for (const DocRef& d : plan.docs)
                xml.documents.push_back({d.number, d.seria, d.date});
            xml.totalCost = m.cost;
            xml.totalVat = m.vat;
            writeInvoiceFile(*folder, xml, folders_.written);
            ++summary_.invoiceFiles;
        }
        return nsf;
    }

    // The usual invoice for one document: 12 percent go to kOwnRegistration8000, the transaction
    // is up to three days after the document, the status is 2 nine times in ten and 1 otherwise,
    // and the type stays 1.
    InvoicePlan invoiceFor(const Party& p, const DocRef& doc, const QList<RateLine>& lines) {
        InvoicePlan s;
        s.sender = p.id;
        s.recipient = rnd_.percent(12) ? kOwnRegistration8000 : kOwnCompany;
        s.transaction = later(doc.date, 3);
        s.docs = {doc};
        s.lines = lines;
        s.status = rnd_.percent(90) ? 2 : 1;
        return s;
    }

    // Tare of 100 to 5000 kopecks for 15 percent of documents; otherwise 0, which posts no tare
    // line.
    long long tare() { return rnd_.percent(15) ? rnd_.between(100, 5000) : 0; }

    // --- Cases; each returns the number of bookkeeping documents it made ---

    int generate(Case what, Party& p) {
        // Returns the case's document count, which must stay within that case's documents in kMix,
        // or run could pass the requested total.
        switch (what) {
        case Case::Agree:
            return agree(p, 0);
        case Case::Differ:
            return agree(p, 1 + static_cast<int>(rnd_.below(3)));
        case Case::DifferFixedByNote:
            return differFixedByNote(p);
        case Case::BookOnly:
            return bookOnly(p);
        case Case::InvoiceOnly:
            return invoiceOnly(p, kOwnCompany);
        case Case::OtherRecipient:
            return invoiceOnly(p, kOtherRecipient);
        case Case::TwoInvoicesOneDoc:
            return twoInvoicesOneDoc(p);
        case Case::OneInvoiceTwoDocs:
            return oneInvoiceTwoDocs(p);
        case Case::Return:
            // 70 percent are returns with a negative invoice (two documents), the rest additional
            // charges (one document), both within the two that kMix allows.
            return rnd_.percent(70) ? returned(p) : additional(p);
        case Case::ServiceNote:
            return serviceNote(p);
        case Case::CalculatedRate:
            return calculatedRate(p);
        case Case::Corrected:
            return corrected(p);
        case Case::Status5:
            return status5(p);
        case Case::AnnulledAfterReconciliation:
            return reconciled(p, true);
        case Case::AlreadyReconciled:
            return reconciled(p, false);
        case Case::Sale:
            saleDocument(p);
            return 1;
        case Case::ZeroVat:
            return zeroVat(p);
        }
        // Reached only for a value outside the enum.
        return 0;
    }

    // differ: 0 agree, 1 VAT differs, 2 amount differs, 3 both.
    int agree(Party& p, int differ) {
        // The document is written before the differences are applied, so the bookkeeping keeps the
        // true totals and only the invoice's first line changes.
        const Numbers n = numbers(p);
        const QString s = seria();
        const QDate day = someDate();
        QList<RateLine> lines = rateLines(amount());
        goodsDocument(p, 9, n.book, s, day, total(lines), tare());
        // Bit 1 moves the VAT 1 to 300 kopecks up or down. Bit 2 raises the cost by up to 50000 or
        // lowers it by up to 5000 kopecks. Each goes either way at even odds, and differ 3 applies
        // both.
        if (differ & 1)
            lines[0].vat += rnd_.percent(50) ? rnd_.between(1, 300) : -rnd_.between(1, 300);
        if (differ & 2)
            lines[0].cost += rnd_.percent(50) ? rnd_.between(100, 50000) : -rnd_.between(100, 5000);
        // The invoice keeps the document's series 80 percent of the time and otherwise has no
        // series.
        invoice(p, invoiceFor(p, {n.invoice, rnd_.percent(80) ? s : QString(), day}, lines));
        return 1;
    }

    // The document lacks part of the VAT (and maybe of the amount), which an accounting note
    // adds: the difference goes with "выбирать разницу НДС из бух.справки для накладной".
    int differFixedByNote(Party& p) {
        const QString number = QString::number(nextNumber(p));
        const QDate day = someDate();
        const QList<RateLine> lines = {{1, 20, amount(), 0}};
        QList<RateLine> full = lines;
        full[0].vat = vatOf(full[0].cost, 20);
        Money book = total(full);
        // The VAT shortfall is 100 to 2000 kopecks, at most the whole VAT. Half the time the cost
        // is also short by 100 to 5000 kopecks, at most half the cost. For cost 15037 with VAT
        // 3007 and a shortfall of 500, the document books 2507 and the note adds 500.
        const long long vatShort = qMin(book.vat, rnd_.between(100, 2000));
        const long long costShort =
            rnd_.percent(50) ? qMin(book.cost / 2, rnd_.between(100, 5000)) : 0;
        book.vat -= vatShort;
        book.cost -= costShort;
        goodsDocument(p, 9, number, QString(), day, book, 0);
        NoteLine n;
        // 500 plus the month gives 501 to 512, a range apart from the 101 to 112 of serviceNoteOf.
        n.numBuhSpr = 500 + day.month();
        n.mes = day;
        // Reads nextZap_ before noteLine advances it, so the note number matches the first line's
        // NumZap modulo 1000: 12345 gives БС-345.
        n.numDoc = QStringLiteral("БС-%1").arg(nextZap_ % 1000);
        n.dataDoc = day;
        n.numDocPart = number;
        n.predpr = p.payer; // a note belongs to a document through its payer
        n.dt = kAcc18_1;
        n.kt = kAcc60_1;
        n.summ = vatShort;
        noteLine(n);
        // The cost shortfall reuses the same note with debit kAcc42_1.
        if (costShort) {
            n.dt = kAcc42_1;
            n.summ = costShort;
            noteLine(n);
        }
        invoice(p, invoiceFor(p, {number, QString(), day}, full));
        return 1;
    }

    // A bookkeeping entry with no invoice: a service note 30 percent of the time, otherwise a
    // goods document.
    int bookOnly(Party& p) {
        if (rnd_.percent(30))
            return serviceNoteOf(p, false);
        const Numbers n = numbers(p);
        goodsDocument(p, 9, n.book, seria(), someDate(), total(rateLines(amount())), tare());
        return 1;
    }

    // An invoice with no bookkeeping document, so it adds nothing to the count; the recipient
    // replaces the one invoiceFor drew.
    int invoiceOnly(Party& p, int recipient) {
        const Numbers n = numbers(p);
        InvoicePlan s = invoiceFor(p, {n.invoice, seria(), someDate()}, rateLines(amount()));
        s.recipient = recipient;
        invoice(p, s);
        return 0;
    }

    int twoInvoicesOneDoc(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        // At least 1500 kopecks, split 60 to 40: one document is booked with the whole, and each
        // of two invoices names the same number for its part.
        const long long cost = amount() + 1000;
        const long long first = cost * 6 / 10;
        const QList<RateLine> a = {{1, 20, first, vatOf(first, 20)}};
        const QList<RateLine> b = {{1, 20, cost - first, vatOf(cost - first, 20)}};
        Money book = total(a);
        book.cost += b[0].cost, book.vat += b[0].vat;
        goodsDocument(p, 9, n.book, QString(), day, book, 0);
        invoice(p, invoiceFor(p, {n.invoice, QString(), day}, a));
        invoice(p, invoiceFor(p, {n.invoice, QString(), day}, b));
        return 1;
    }

    // Two documents under the same book number, with 60 and 40 percent of the cost, and one
    // invoice with a line for each.
    int oneInvoiceTwoDocs(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        const long long cost = amount() + 1000;
        const long long first = cost * 6 / 10;
        const Money a{first, vatOf(first, 20)};
        const Money b{cost - first, vatOf(cost - first, 20)};
        goodsDocument(p, 9, n.book, QString(), day, a, 0);
        goodsDocument(p, 9, n.book, QString(), day, b, 0);
        invoice(p, invoiceFor(p, {n.invoice, QString(), day},
                              {{1, 20, a.cost, a.vat}, {1, 20, b.cost, b.vat}}));
        return 2;
    }

    // Goods returned to the supplier: an outgoing document and an additional invoice with
    // negative amounts that names the original invoice.
    int returned(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        const QList<RateLine> lines = {{1, 20, amount() + 1000, 0}};
        QList<RateLine> orig = lines;
        orig[0].vat = vatOf(orig[0].cost, 20);
        goodsDocument(p, 9, n.book, QString(), day, total(orig), 0);
        // The original NSF is kept so the return invoice can name it as earlier.
        const QString earlier = invoice(p, invoiceFor(p, {n.invoice, QString(), day}, orig));

        const QString back = QString::number(nextNumber(p));
        const QDate backDay = later(day, 10);
        // 10 to 50 percent of the original is returned: 16037 at 30 gives 4811 with VAT 962, and
        // the return invoice carries -4811 and -962.
        const long long cost = orig[0].cost * rnd_.between(10, 50) / 100;
        const Money m{cost, vatOf(cost, 20)};
        // The return is an outgoing document of type 10 under a new number, up to ten days later
        // but not after today_.
        goodsDocument(p, 10, back, QString(), backDay, m, 0);
        InvoicePlan s = invoiceFor(p, {back, QString(), backDay}, {{1, 20, -m.cost, -m.vat}});
        s.type = 2;
        s.earlier = earlier;
        invoice(p, s);
        return 2;
    }

    // An additional charge: an invoice of type 2 without documents of its own names the
    // original; the document was booked with both amounts.
    int additional(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        QList<RateLine> orig = {{1, 20, amount() + 1000, 0}};
        orig[0].vat = vatOf(orig[0].cost, 20);
        // The charge is 5 to 20 percent of the original; the document books original plus charge
        // as one sum.
        const long long extra = orig[0].cost * rnd_.between(5, 20) / 100;
        const QList<RateLine> add = {{1, 20, extra, vatOf(extra, 20)}};
        Money book = total(orig);
        book.cost += add[0].cost, book.vat += add[0].vat;
        goodsDocument(p, 9, n.book, QString(), day, book, 0);
        const QString earlier = invoice(p, invoiceFor(p, {n.invoice, QString(), day}, orig));
        // invoiceFor is used here only for its dates and defaults; the empty document reference is
        // cleared on the next line.
        InvoicePlan s = invoiceFor(p, {QString(), QString(), day}, add);
        s.docs.clear();
        s.type = 2;
        s.earlier = earlier;
        invoice(p, s);
        return 1;
    }

    int serviceNote(Party& p) { return serviceNoteOf(p, true); }

    // A service expense as note lines numbered 100 plus the month and keyed to the partner's own
    // id; withInvoice adds a service invoice. Each call counts as one bookkeeping document.
    int serviceNoteOf(Party& p, bool withInvoice) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        const long long cost = amount();
        const long long vat = vatOf(cost, 20);
        NoteLine line;
        line.numBuhSpr = 100 + day.month();
        line.mes = day;
        line.predpr = p.id;
        // 3 percent of notes have no number, and then no invoice either. Of the rest, 70 percent
        // use the partner's number as NumDoc; the others get their own БС- number with the
        // partner's number in NumDocPart.
        if (rnd_.percent(3)) {
            // A note line without any number.
            withInvoice = false;
        } else if (rnd_.percent(70)) {
            line.numDoc = n.book;
            line.dataDoc = day;
        } else {
            line.numDoc = QStringLiteral("БС-%1").arg(nextZap_ % 1000);
            line.dataDoc = day;
            line.numDocPart = n.book;
            line.dataDocPart = day;
        }
        if (rnd_.percent(20)) { // a service line of the host program's own kind
            line.prizLog = 15;
            line.nameUsl = static_cast<int>(rnd_.between(1, 5));
        }
        line.dt = kAcc44_1;
        line.kt = kAcc60_1;
        // 30 percent of the time a cost over 1000 kopecks is split into halves; for an odd cost
        // the extra kopeck goes in the second line.
        if (cost > 1000 && rnd_.percent(30)) {
            line.summ = cost / 2;
            noteLine(line);
            line.summ = cost - cost / 2;
            noteLine(line);
        } else {
            line.summ = cost;
            noteLine(line);
        }
        // The VAT line keeps credit kAcc60_1 and the numbers set above, and changes only the debit
        // account and the sum.
        line.dt = kAcc18_2;
        line.summ = vat;
        noteLine(line);
        // The note counts once, however many lines it wrote.
        ++summary_.noteDocuments;
        if (withInvoice) {
            QList<RateLine> lines = {{1, 20, cost, vat}};
            // 15 percent of service invoices overstate the VAT by 1 to 500 kopecks.
            if (rnd_.percent(15))
                lines[0].vat += rnd_.between(1, 500);
            InvoicePlan s = invoiceFor(p, {n.invoice, QString(), day}, lines);
            s.service = true;
            invoice(p, s);
        }
        return 1;
    }

    // The invoice's amount holds the VAT at the calculated rate; the bookkeeping splits it.
    int calculatedRate(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        const long long cost = amount();
        // 20/120 of the amount that includes VAT, rounded by adding 60, half of 120. 15037 gives
        // 300800 / 120 = 2506, so the document books 12531 and 2506, while the invoice line holds
        // 15037 as cost with VAT 2506.
        const long long vat = (cost * 20 + 60) / 120;
        goodsDocument(p, 9, n.book, QString(), day, {cost - vat, vat}, 0);
        invoice(p, invoiceFor(p, {n.invoice, QString(), day}, {{4, 0, cost, vat}}));
        return 1;
    }

    // An invoice corrected by a later one of type 3: the first is superseded.
    int corrected(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        QList<RateLine> first = rateLines(amount());
        QList<RateLine> fixed = first;
        // Only the first line is corrected, by 100 to 10000 kopecks, and its VAT is recomputed at
        // that line's rate; the document books the corrected totals.
        fixed[0].cost += rnd_.between(100, 10000);
        fixed[0].vat = vatOf(fixed[0].cost, fixed[0].rate);
        goodsDocument(p, 9, n.book, QString(), day, total(fixed), 0);
        const DocRef doc{n.invoice, QString(), day};
        const QString earlier = invoice(p, invoiceFor(p, doc, first));
        InvoicePlan s = invoiceFor(p, doc, fixed);
        s.type = 3;
        s.earlier = earlier;
        // The correction's transaction moves up to five more days on, capped at today_.
        s.transaction = later(s.transaction, 5);
        invoice(p, s);
        return 1;
    }

    // Left out of every reconciliation: status 5, or already marked while its document is
    // not; the clean-up finds their documents.
    int status5(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        const QList<RateLine> lines = rateLines(amount());
        goodsDocument(p, 9, n.book, QString(), day, total(lines), 0);
        InvoicePlan s = invoiceFor(p, {n.invoice, QString(), day}, lines);
        // 70 percent get status 5; the rest are marked reconciled while the document keeps mark 0
        // or NULL from goodsDocument.
        if (rnd_.percent(70))
            s.status = 5;
        else
            s.reconciled = true;
        invoice(p, s);
        return 1;
    }

    // Reconciled earlier: document and invoice marked, VAT posted. With `annulled` the sender
    // annulled the invoice since (status 6 or 7), and the next run must undo the marks.
    int reconciled(Party& p, bool annulled) {
        const QString number = QString::number(nextNumber(p));
        const QDate day = someDate();
        const QList<RateLine> lines = rateLines(amount());
        InvoicePlan s = invoiceFor(p, {number, QString(), day}, lines);
        s.reconciled = true;
        if (annulled)
            s.status = rnd_.percent(50) ? 6 : 7;
        const QString nsf = invoice(p, s);
        // The document's NSF mark. 20 percent of cases that are not annulled add the month of
        // today_ as two digits, so month 5 gives " 05".
        QString mark = nsf;
        if (!annulled && rnd_.percent(20)) // marked by the clean-up: the number and the month
            mark += QStringLiteral(" %1").arg(today_.month(), 2, 10, QLatin1Char('0'));
        // sv 1 marks the document as reconciled with the invoice written just above.
        goodsDocument(p, 9, number, QString(), day, total(lines), 0, 1, mark);
        // Annulled invoices always get VAT postings, the others half the time, dated up to five
        // days after the document.
        if (rnd_.percent(annulled ? 100 : 50)) {
            QDate posted = later(day, 5);
            if (annulled && rnd_.percent(30)) { // posted in a month closed since
                // closed.addDays(daysInMonth - 1) turns the first day of the month kClosedMonthsTo
                // months back into its last day.
                const QDate closed =
                    QDate(today_.year(), today_.month(), 1).addMonths(-kClosedMonthsTo);
                posted = closed.addDays(closed.daysInMonth() - 1);
            }
            vatPostings(nsf, p, {number, QString(), day}, lines, posted);
        }
        return 1;
    }

    int zeroVat(Party& p) {
        const Numbers n = numbers(p);
        const QDate day = someDate();
        const long long cost = amount();
        // Cost with zero VAT on both sides; the invoice line has rate type 2, stored with a NULL
        // rate and no_vat in the XML.
        goodsDocument(p, 9, n.book, QString(), day, {cost, 0}, 0);
        invoice(p, invoiceFor(p, {n.invoice, QString(), day}, {{2, 0, cost, 0}}));
        return 1;
    }

    // A single seeded generator serves every draw in a fixed order, so adding, removing or moving
    // a draw changes everything generated after it for the same seed.
    Random rnd_;
    QDate today_;
    Folders folders_;
    QDate first_;
    // Reference partners come first, then generated ones; party() draws from all of them alike.
    std::vector<Party> parties_;
    // Both key counters start at kFirstGeneratedKey and only grow: nextDoc_ for tbTovOt documents,
    // nextZap_ for tbSpravka records and the БС- note numbers.
    int nextDoc_ = kFirstGeneratedKey;
    int nextZap_ = kFirstGeneratedKey;
    Summary summary_;
    // Prepared in the constructor on db; the invoice, Documents, roster, history and tbPredpr
    // statements write into the attached MainDataBase.
    Statement tovOt_, sum_, spravka_, invoice_, document_, roster_, history_, predpr_;
};

} // namespace

Summary generateDocuments(SqliteFile& db, const Options& options, QDate today,
                          const Folders& folders) {
    Generator g(db, options.seed, options.months, today, folders);
    return g.run(options.documents);
}

} // namespace sampledb
