#include "lib/reference.h"

#include "lib/referencedata.h"
#include "lib/sqlitefile.h"

namespace sampledb {

using namespace ref;

QString partnerUnn(int idPredpr) {
    return QStringLiteral("29%1").arg(idPredpr, 7, 10, QLatin1Char('0'));
}

namespace {

struct Org {
    int id;
    const char* name;
    const char* shortName;
    int payer; // 0 = none
};

const Org kPartners[] = {
    {101, "ООО \"Альфа-Трейд\"", "Альфа-Трейд", 101},
    {102, "ОАО \"Гродненский молочный двор\"", "Гродненский молочный двор", 102},
    {103, "ЗАО \"Беркут\"", "Беркут", 103},
    {104, "ЧУП \"Витязь-Опт\"", "Витязь-Опт", 104},
    {105, "ООО \"Ладога Плюс\"", "Ладога Плюс", 105},
    {106, "ИП Сидоренко Олег Викторович", "ИП Сидоренко О.В.", 106},
    {107, "ООО \"Полесье-Снаб\"", "Полесье-Снаб", 107},
    {108, "ОДО \"Зарница\"", "Зарница", 108},
    {109, "УП \"Минская бумажная компания\"", "Минская бумажная компания", 109},
    {110, "ООО \"Янтарный берег\"", "Янтарный берег", 110},
    {111, "Филиал ООО \"Альфа-Трейд\" в г. Гомеле", "Альфа-Трейд Гомель", 101},
    {112, "ООО \"Вектор-М\"", "Вектор-М", 0},
    {113, "ООО \"Соседний двор\"", "Соседний двор", 113},
};

void insertOrganisations(SqliteFile& db) {
    Statement org(db, "INSERT INTO MainDataBase.tbPredpr (IdPredpr, NamePredpr, NamePredprShort,"
                      " UNN, DopUNN, IdPlat, KodMFO, OKPO, RSchet, Adres)"
                      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
    const QString own = QString::fromUtf8(kOwnUnn);
    const QString ownName = QStringLiteral("ООО \"Северный дом\"");
    org.run({kOwnCompany, ownName, QString::fromUtf8(kOwnShortName), own, nullptr, kOwnCompany,
             nullptr, QStringLiteral("300000011000"),
             QStringLiteral("BY20RCHB30120000000010000000"),
             QStringLiteral("г. Минск, ул. Северная, 1")});
    org.run({kOwnRegistration8000, ownName, QString::fromUtf8(kOwnShortName), own,
             QStringLiteral("8000"), kOwnCompany, nullptr, nullptr, nullptr,
             QStringLiteral("г. Минск, ул. Северная, 1")});
    org.run({kBank, QStringLiteral("ОАО \"Речной банк\""), QStringLiteral("Речной банк"),
             partnerUnn(kBank), nullptr, kBank, QStringLiteral("RCHBBY2X"), nullptr, nullptr,
             QStringLiteral("г. Минск, пр. Победителей, 10")});
    org.run({kShopObject, QStringLiteral("Магазин №1 ООО \"Северный дом\""),
             QStringLiteral("Магазин №1"), own, nullptr, kOwnCompany, nullptr, nullptr, nullptr,
             nullptr});
    org.run({kWarehouseObject, QStringLiteral("Склад №2 ООО \"Северный дом\""),
             QStringLiteral("Склад №2"), own, nullptr, kOwnCompany, nullptr, nullptr, nullptr,
             nullptr});

    for (const Org& p : kPartners) {
        org.run({p.id, QString::fromUtf8(p.name), QString::fromUtf8(p.shortName), partnerUnn(p.id),
                 nullptr, Value::orNull(p.payer), nullptr,
                 QStringLiteral("5%1").arg(p.id, 11, 10, QLatin1Char('0')),
                 QStringLiteral("BY%1RCHB3012%2")
                     .arg(p.id % 89 + 10)
                     .arg(p.id, 16, 10, QLatin1Char('0')),
                 QStringLiteral("г. Минск, ул. Торговая, %1").arg(p.id - 100)});
    }
    Statement report(db,
                     "INSERT INTO tbTovOtSh (IdTovOt, IdPredprOb, NumTovOt) VALUES (?1, ?2, ?3)");
    report.run({kGoodsReportShop, kShopObject, QStringLiteral("1")});
    report.run({kGoodsReportWarehouse, kWarehouseObject, QStringLiteral("2")});
    db.exec(QStringLiteral("INSERT INTO MainDataBase.tbNastrPredpr (IdPredpr) VALUES (%1)")
                .arg(kOwnCompany));
}

void insertAccounts(SqliteFile& db) {
    Statement acc(
        db, "INSERT INTO MainDataBase.tbSprSchet (idSchetSubSchet, kodSchet, kodSubSchet,"
            " nameSchet, SchetPriz, PrizBlok, IdPrizLog) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    struct Account {
        int id, kod, sub;
        const char* name;
        int priz, blok;
        // Logic sign. Stored as given, 0 included: the pair editor's account list asks
        // "IdPrizLog<>21", which leaves out every account whose sign is null.
        int log;
    };
    static const Account accounts[] = {
        {kAcc18_1, 18, 1, "НДС по приобретенным товарам", 4, 0, 0},
        {kAcc18_2, 18, 2, "НДС по приобретенным работам и услугам", 4, 0, 0},
        {kAcc41_1, 41, 1, "Товары на складах", 0, 0, 0},
        {kAcc41_2, 41, 2, "Товары в розничной торговле", 0, 0, 0},
        {kAcc41_3, 41, 3, "Тара под товаром и порожняя", 0, 0, 0},
        {kAcc42_1, 42, 1, "Торговая наценка", 0, 0, 0},
        {kAcc44_1, 44, 1, "Расходы на реализацию", 0, 0, 0},
        {kAcc60_1, 60, 1, "Расчеты с поставщиками и подрядчиками", 0, 0, 0},
        {kAcc62_1, 62, 1, "Расчеты с покупателями и заказчиками", 0, 0, 0},
        {kAcc68_2, 68, 2, "Расчеты по налогу на добавленную стоимость", 5, 0, 0},
        {kAcc90_1, 90, 1, "Выручка от реализации продукции, товаров, работ, услуг", 0, 0, 0},
        {kAcc90_2, 90, 2, "Налоги и сборы, включаемые в выручку", 0, 0, 0},
        {kAcc51_1, 51, 1, "Расчетный счет в белорусских рублях", 2, 0, 0},
        {kAcc50_1, 50, 1, "Касса организации", 3, 0, 0},
        {kAcc18_9, 18, 9, "НДС (закрытый субсчет)", 4, 1, 0},
        {kAcc99_1, 99, 1, "Прибыли и убытки", 0, 0, 21},
    };
    for (const Account& a : accounts)
        acc.run({a.id, a.kod, a.sub, QString::fromUtf8(a.name), a.priz, a.blok, a.log});

    db.exec(QStringLiteral(
                "INSERT INTO tbSFSverka (idSFSverka, idSchetSubSchetDT, idSchetSubSchetKT, Prizn) "
                "VALUES"
                " (%1, %9, %12, 0), (%2, %10, %12, 0), (%3, %11, %12, 1), (%4, %12, %9, 0),"
                " (%5, %12, %10, 0), (%6, %12, %11, 1), (%7, %13, %12, 0), (%8, %14, %12, 1)")
                .arg(kPairGoods)
                .arg(kPairTare)
                .arg(kPairGoodsVat)
                .arg(kPairReturn)
                .arg(kPairReturnTare)
                .arg(kPairReturnVat)
                .arg(kPairServices)
                .arg(kPairServicesVat)
                .arg(kAcc41_1)
                .arg(kAcc41_3)
                .arg(kAcc18_1)
                .arg(kAcc60_1)
                .arg(kAcc44_1)
                .arg(kAcc18_2));

    Statement razr(db, "INSERT INTO MainDataBase.tbSprRazrProv (idSchetSubSchetDT,"
                       " idSchetSubSchetKT, PrizBlok) VALUES (?1, ?2, ?3)");
    razr.run({kAcc68_2, kAcc18_1, 0});
    razr.run({kAcc68_2, kAcc18_2, 0});
    razr.run({kAcc68_2, kAcc18_9, 1}); // blocked
    razr.run({kAcc18_1, kAcc60_1, 0});
    razr.run({kAcc18_2, kAcc60_1, 0});
    razr.run({kAcc41_1, kAcc60_1, 0});
    razr.run({kAcc44_1, kAcc60_1, 0});
    razr.run({kAcc62_1, kAcc90_1, 0});
    razr.run({kAcc90_2, kAcc68_2, 0});
}

void insertAnalytics(SqliteFile& db) {
    Statement nds(db,
                  "INSERT INTO MainDataBase.tbSprNDS (idNds, NDS, nameNDS) VALUES (?1, ?2, ?3)");
    nds.run({kNdsNone, 0, QStringLiteral("Без НДС")});
    nds.run({kNds10, 10, QStringLiteral("10%")});
    nds.run({kNds20, 20, QStringLiteral("20%")});
    nds.run({kNds25, 25, QStringLiteral("25%")});

    Statement works(db, "INSERT INTO MainDataBase.Spr_Works (TabN, fio) VALUES (?1, ?2)");
    works.run({QString::fromUtf8(kCashierTabN), QStringLiteral("Петрова Анна Ивановна")});
    works.run({QStringLiteral("002"), QStringLiteral("Козлов Игорь Сергеевич")});

    db.exec(QStringLiteral("INSERT INTO MainDataBase.tbSprAPrizBank (idPrizBank, idSchetSubSchet,"
                           " idBank, RSchet) VALUES (%1, %2, %3, 'BY20RCHB30120000000010000000')")
                .arg(kBankAnalytic)
                .arg(kAcc51_1)
                .arg(kBank));
    db.exec(QStringLiteral("INSERT INTO MainDataBase.tbSprAPrizKassa (idSchetSubSchet, TabN)"
                           " VALUES (%1, '%2')")
                .arg(kAcc50_1)
                .arg(QString::fromUtf8(kCashierTabN)));

    Statement schet(db, "INSERT INTO MainDataBase.tbSprAprizSchet (idSchetSubSchet, kodAPrizSchet,"
                        " nameAPrizSchet, idNDS, TabN) VALUES (?1, ?2, ?3, ?4, ?5)");
    for (int acc : {kAcc18_1, kAcc18_2}) {
        schet.run(
            {acc, QStringLiteral("10"), QStringLiteral("НДС по ставке 10%"), kNds10, nullptr});
        schet.run(
            {acc, QStringLiteral("20"), QStringLiteral("НДС по ставке 20%"), kNds20, nullptr});
        schet.run(
            {acc, QStringLiteral("25"), QStringLiteral("НДС по ставке 25%"), kNds25, nullptr});
    }
    schet.run({kAcc68_2, QStringLiteral("01"), QStringLiteral("НДС к вычету"), kNds20, nullptr});
    schet.run({kAcc68_2, nullptr, nullptr, nullptr, QStringLiteral("002")}); // a person, no code

    Statement prov(db, "INSERT INTO tbSFProvNDS (id1, idDT, idKT, AUDT, AUKT, PrNDS, NumSpr,"
                       " IdNDSDt, IdNDSKt) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    prov.run({kProvNds20, kAcc68_2, kAcc18_1, QStringLiteral("01"), QStringLiteral("20"), 2,
              kVatNoteNumber, kNds20, kNds20});
    prov.run({kProvNds10, kAcc68_2, kAcc18_1, QStringLiteral("01"), QStringLiteral("10"), 1,
              kVatNoteNumber, kNds20, kNds10});
    prov.run({kProvNdsServices, kAcc68_2, kAcc18_2, QStringLiteral("01"), QStringLiteral("20"), 0,
              kVatNoteNumber + 1, kNds20, kNds20});
}

void insertSettings(SqliteFile& db, QDate today) {
    // The Belarusian rouble is deliberately not the first row.
    Statement val(db,
                  "INSERT INTO MainDataBase.tbNameVal (id$R, name$, nameKR$) VALUES (?1, ?2, ?3)");
    val.run({kCurrencyRub, QStringLiteral("Российский рубль"), QStringLiteral("RUB")});
    val.run({kCurrencyByn, QStringLiteral("Белорусский рубль"), QStringLiteral("BYN")});
    val.run({840, QStringLiteral("Доллар США"), QStringLiteral("USD")});
    val.run({978, QStringLiteral("Евро"), QStringLiteral("EUR")});

    Statement closed(db, "INSERT INTO MainDataBase.tbZakrPeriod (Zakritie_Date) VALUES (?1)");
    const QDate thisMonth(today.year(), today.month(), 1);
    for (int back = kClosedMonthsFrom; back >= kClosedMonthsTo; --back) {
        const QDate first = thisMonth.addMonths(-back);
        closed.run({first.addDays(first.daysInMonth() - 1).toString(Qt::ISODate)});
    }
}

} // namespace

QString organisationName(int idPredpr) {
    for (const Org& p : kPartners)
        if (p.id == idPredpr)
            return QString::fromUtf8(p.name);
    return QString();
}

void insertReferenceData(SqliteFile& db, QDate today) {
    insertOrganisations(db);
    insertAccounts(db);
    insertAnalytics(db);
    insertSettings(db, today);
}

} // namespace sampledb
