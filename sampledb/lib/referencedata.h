#pragma once

// Keys of the reference data that every sample database holds (also with --documents 0), so
// that a test adds only the rows its case needs. Generated rows never reuse these keys:
// generated organisations start at kFirstGeneratedPartner, generated documents, note lines
// and invoice numbers follow the reference rows.

namespace sampledb::ref {

// --- Organisations (MainDataBase..tbPredpr.IdPredpr) ---
inline constexpr int kOwnCompany = 1;          // the one row of tbNastrPredpr
inline constexpr int kOwnRegistration8000 = 2; // own UNN with DopUNN "8000", IdPlat = kOwnCompany
inline constexpr int kBank = 3;                // a bank: KodMFO set, left out of partner lists
inline constexpr int kShopObject = 4;          // objects of goods reports (own shop, own warehouse)
inline constexpr int kWarehouseObject = 5;
inline constexpr int kPartner = 101; // partners 101..110 are their own payer
inline constexpr int kPartner2 = 102;
inline constexpr int kPartner3 = 103;
inline constexpr int kFirstPartner = 101;
inline constexpr int kLastPartner = 110;
inline constexpr int kPartnerBranch = 111;       // branch whose payer is kPartner
inline constexpr int kPartnerWithoutPayer = 112; // IdPlat null: never reconciled
inline constexpr int kOtherRecipient =
    113; // another company: invoices addressed to it are not ours
inline constexpr int kFirstGeneratedPartner = 1001;

inline constexpr const char* kOwnUnn = "190000001";
inline constexpr const char* kOwnShortName = "Северный дом";
inline constexpr const char* kPartnerUnn = "290000101"; // partner n has UNN "29" + n in 7 digits
inline constexpr const char* kPartnerName = "ООО \"Альфа-Трейд\"";

// --- Goods reports (buh..tbTovOtSh.IdTovOt): every goods document belongs to one ---
inline constexpr int kGoodsReportShop = 1;      // object kShopObject
inline constexpr int kGoodsReportWarehouse = 2; // object kWarehouseObject

// --- Chart of accounts (MainDataBase..tbSprSchet.idSchetSubSchet) ---
inline constexpr int kAcc18_1 = 1;  // 18.1 VAT on goods bought (analytics with rates 10/20/25)
inline constexpr int kAcc18_2 = 2;  // 18.2 VAT on services bought
inline constexpr int kAcc41_1 = 3;  // 41.1 goods in stock
inline constexpr int kAcc41_2 = 4;  // 41.2 goods in retail
inline constexpr int kAcc41_3 = 5;  // 41.3 tare
inline constexpr int kAcc42_1 = 6;  // 42.1 trade margin
inline constexpr int kAcc44_1 = 7;  // 44.1 selling expenses (services)
inline constexpr int kAcc60_1 = 8;  // 60.1 suppliers
inline constexpr int kAcc62_1 = 9;  // 62.1 customers
inline constexpr int kAcc68_2 = 10; // 68.2 VAT settlements (general analytics, SchetPriz 5)
inline constexpr int kAcc90_1 = 11; // 90.1 revenue
inline constexpr int kAcc90_2 = 12; // 90.2 VAT on revenue
inline constexpr int kAcc51_1 = 13; // 51.1 bank account (bank analytics, SchetPriz 2)
inline constexpr int kAcc50_1 = 14; // 50.1 cash (staff analytics, SchetPriz 3)
inline constexpr int kAcc18_9 = 15; // 18.9 blocked (PrizBlok 1)
inline constexpr int kAcc99_1 = 16; // 99.1 hidden from the pair editor (IdPrizLog 21)

// --- Account pairs (buh..tbSFSverka.idSFSverka) ---
inline constexpr int kPairGoods = 1;       // 41.1 / 60.1  Prizn 0
inline constexpr int kPairTare = 2;        // 41.3 / 60.1  Prizn 0
inline constexpr int kPairGoodsVat = 3;    // 18.1 / 60.1  Prizn 1
inline constexpr int kPairReturn = 4;      // 60.1 / 41.1  Prizn 0 (goods returned, outgoing)
inline constexpr int kPairReturnTare = 5;  // 60.1 / 41.3  Prizn 0
inline constexpr int kPairReturnVat = 6;   // 60.1 / 18.1  Prizn 1
inline constexpr int kPairServices = 7;    // 44.1 / 60.1  Prizn 0 (accounting notes)
inline constexpr int kPairServicesVat = 8; // 18.2 / 60.1  Prizn 1
// Not in tbSFSverka: 41.2/42.1 (margin), 62.1/90.1 and 90.2/68.2 (sales), 42.1/60.1 (amount
// correction by a note).

// --- VAT posting directory (buh..tbSFProvNDS.id1); KS = 2 distinct idKT ---
inline constexpr int kProvNds20 = 1;       // 68.2 "01" / 18.1 "20", PrNDS 2, NumSpr 900
inline constexpr int kProvNds10 = 2;       // 68.2 "01" / 18.1 "10", PrNDS 1, NumSpr 900
inline constexpr int kProvNdsServices = 3; // 68.2 "01" / 18.2 "20", PrNDS 0, NumSpr 901
inline constexpr int kVatNoteNumber = 900;

// --- VAT rates (MainDataBase..tbSprNDS.idNds) ---
inline constexpr int kNdsNone = 1; // 0 %
inline constexpr int kNds10 = 2;
inline constexpr int kNds20 = 3;
inline constexpr int kNds25 = 4;

// --- Currencies (MainDataBase..tbNameVal.id$R, ISO numeric codes) ---
inline constexpr int kCurrencyByn = 933; // "Белорусский рубль" (not the first row)
inline constexpr int kCurrencyRub = 643;

// --- Analytics ---
inline constexpr int kBankAnalytic = 1;            // tbSprAPrizBank.idPrizBank of 51.1
inline constexpr const char* kCashierTabN = "001"; // tbSprAPrizKassa / Spr_Works

// --- Closed months (MainDataBase..tbZakrPeriod): the 10 months from 12 to 3 months before
// the generation day; the current month and the two before it are open.
inline constexpr int kClosedMonthsFrom = 12;
inline constexpr int kClosedMonthsTo = 3;

// Generated goods documents and note lines get keys from here on (tests may use keys below).
inline constexpr int kFirstGeneratedKey = 100001;

} // namespace sampledb::ref
