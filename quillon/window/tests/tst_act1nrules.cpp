// The reconciliation window's rules, without a screen.
#include "window/logic/act1nrules.h"
#include "window/ui/sverkacolumns.h"

#include "grid/columnwidths.h"

#include <QTest>

#include <algorithm>

using quillon::EnterAction;

// QFETCH of these enums needs them registered as metatypes; the other enum columns travel as int.
Q_DECLARE_METATYPE(quillon::EnterAction)
Q_DECLARE_METATYPE(quillon::PartnerMatch)

class TestAct1nRules : public QObject {
    Q_OBJECT

private slots:
    void frozenColumnsAndMarking_data();
    void frozenColumnsAndMarking();
    void enterAction_data();
    void enterAction();
    void firstDayOfMonth_data();
    void firstDayOfMonth();
    void filterPredicate_data();
    void filterPredicate();
    void scaledWidth_data();
    void scaledWidth();
    void gridColumns();
    void invoiceNumberAdvance();
    void choosePartner_data();
    void choosePartner();
};

// The digits 0 to 9 are tried in turn because their widths may differ in a proportional font. The
// advance must cover the widest and stay under 110% of it.
void TestAct1nRules::invoiceNumberAdvance() {
    // Every number of 25 characters fits, in a proportional font and a fixed one.
    for (const QFont& font : {QFont("DejaVu Sans", 8), QFont("DejaVu Sans Mono", 10)}) {
        const QFontMetrics metrics(font);
        const int advance = grid::invoiceNumberAdvance(metrics);
        int widest = 0;
        for (char d = '0'; d <= '9'; ++d) {
            const QString digits(23, QLatin1Char(d));
            // 23 digits cut into 9, 4 and 10 and joined by two dashes give 9 + 1 + 4 + 1 + 10 = 25
            // characters.
            const QString number = digits.left(9) + "-" + digits.mid(9, 4) + "-" + digits.mid(13);
            QCOMPARE(number.size(), 25);
            widest = std::max(widest, metrics.horizontalAdvance(number));
        }
        QVERIFY(advance >= widest);
        QVERIFY(advance < widest * 11 / 10);
    }
}

// entry stays -1 and id null for every outcome other than Entry and Searched; Searched carries
// only the key.
void TestAct1nRules::choosePartner_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("current");
    QTest::addColumn<quillon::PartnerMatch>("match");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QVariant>("id");
    using M = quillon::PartnerMatch;
    const QVariant none;
    QTest::newRow("empty: all partners") << "" << -1 << M::AllPartners << -1 << none;
    QTest::newRow("blanks: all partners") << "   " << -1 << M::AllPartners << -1 << none;
    QTest::newRow("chosen entry") << "ООО \"Альфа\"" << 0 << M::Entry << 0 << QVariant(101);
    QTest::newRow("typed name of an entry") << "ЧУП Бета" << -1 << M::Entry << 1 << QVariant(102);
    // The typed name wins over the chosen entry 0, because that entry's name no longer equals the
    // text.
    QTest::newRow("typed over the chosen entry")
        << "ЧУП Бета" << 0 << M::Entry << 1 << QVariant(102);
    QTest::newRow("other case completed") << "чуп бета" << -1 << M::Entry << 1 << QVariant(102);
    QTest::newRow("blanks around completed")
        << " ЧУП Бета " << -1 << M::Entry << 1 << QVariant(102);
    QTest::newRow("no partner") << "qwerty" << -1 << M::Unknown << -1 << none;
    // Only whole names match, in any case; a part of a name is Unknown, not a completion.
    QTest::newRow("part of a name") << "Бета" << -1 << M::Unknown << -1 << none;
    QTest::newRow("no partner over a chosen entry") << "qwerty" << 0 << M::Unknown << -1 << none;
    QTest::newRow("searched partner") << "ОАО Банк" << -1 << M::Searched << -1 << QVariant(300);
    // The searched partner is matched in exact case only, and it is not in the list to be found
    // case-insensitively.
    QTest::newRow("searched name in another case") << "оао банк" << -1 << M::Unknown << -1 << none;
    QTest::newRow("two entries of one name") << "ИП Гамма" << -1 << M::Ambiguous << -1 << none;
    // Choosing one of the two same-named entries settles it, because the current entry is checked
    // before the ambiguity scan.
    QTest::newRow("one of two entries of one name chosen")
        << "ИП Гамма" << 3 << M::Entry << 3 << QVariant(104);
    // The exact-case pass finds entry 4 alone and returns before the case-insensitive pass, which
    // would find both 4 and 5.
    QTest::newRow("exact case wins over another case")
        << "ЗАО Дельта" << -1 << M::Entry << 4 << QVariant(105);
}

void TestAct1nRules::choosePartner() {
    QFETCH(QString, text);
    QFETCH(int, current);
    QFETCH(quillon::PartnerMatch, match);
    QFETCH(int, entry);
    QFETCH(QVariant, id);
    // Entries 2 and 3 share a name, entries 4 and 5 differ only in case, and the searched partner
    // 300 is not among them.
    const QList<quillon::PartnerEntry> entries = {{101, "ООО \"Альфа\""}, {102, "ЧУП Бета"},
                                                  {103, "ИП Гамма"},      {104, "ИП Гамма"},
                                                  {105, "ЗАО Дельта"},    {106, "ЗАО ДЕЛЬТА"}};
    const quillon::PartnerEntry searched{300, "ОАО Банк"};
    const quillon::PartnerChoice choice = quillon::choosePartner(text, entries, current, searched);
    QCOMPARE(choice.match, match);
    QCOMPARE(choice.entry, entry);
    QCOMPARE(choice.idPredpr, id);
}

void TestAct1nRules::scaledWidth_data() {
    QTest::addColumn<int>("design");
    QTest::addColumn<double>("digit");
    QTest::addColumn<int>("width");
    // The rows expect widths to scale by digit / 6: 70 stays 70 at 6.0, 60 × 6.8 / 6 = 68, and a
    // narrower digit never shrinks the design width.
    QTest::newRow("design font") << 70 << 6.0 << 70;
    QTest::newRow("wider font") << 60 << 6.8 << 68;
    QTest::newRow("narrower font keeps the design") << 150 << 5.0 << 150;
}

void TestAct1nRules::scaledWidth() {
    QFETCH(int, design);
    QFETCH(double, digit);
    QFETCH(int, width);
    QCOMPARE(grid::scaledWidth(design, digit), width);
}

void TestAct1nRules::frozenColumnsAndMarking_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("frozen");
    QTest::addColumn<bool>("marking");
    QTest::addColumn<int>("filter");
    // Item 0 shows no tick column, so one column fewer is frozen and marking is off.
    QTest::newRow("все документы") << 0 << 4 << false << int(quillon::ResultFilter::All);
    QTest::newRow("совпадения") << 1 << 5 << true << int(quillon::ResultFilter::Matches);
    QTest::newRow("расхождения") << 2 << 5 << true << int(quillon::ResultFilter::Differences);
}

void TestAct1nRules::frozenColumnsAndMarking() {
    QFETCH(int, item);
    QFETCH(int, frozen);
    QFETCH(bool, marking);
    QFETCH(int, filter);
    QCOMPARE(quillon::frozenColumnsFor(item), frozen);
    QCOMPARE(quillon::markingShownFor(item), marking);
    QCOMPARE(int(quillon::resultFilterFor(item)), filter);
}

void TestAct1nRules::enterAction_data() {
    QTest::addColumn<bool>("onButton");
    QTest::addColumn<bool>("bound");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<EnterAction>("action");
    // Off a button, Enter moves focus whatever the modifiers. On a button, Shift, Ctrl or Alt
    // starts forming only where the button is bound; otherwise it clicks.
    QTest::newRow("date picker") << false << false << int(Qt::NoModifier) << EnterAction::MoveFocus;
    QTest::newRow("check box with Shift")
        << false << false << int(Qt::ShiftModifier) << EnterAction::MoveFocus;
    QTest::newRow("export button, plain")
        << true << true << int(Qt::NoModifier) << EnterAction::ClickButton;
    QTest::newRow("export button, Ctrl")
        << true << true << int(Qt::ControlModifier) << EnterAction::StartForming;
    QTest::newRow("Excel button, Alt")
        << true << true << int(Qt::AltModifier) << EnterAction::StartForming;
    QTest::newRow("formation button, Shift")
        << true << true << int(Qt::ShiftModifier) << EnterAction::StartForming;
    QTest::newRow("clean-up button, Ctrl")
        << true << false << int(Qt::ControlModifier) << EnterAction::ClickButton;
    // Qt::KeypadModifier is outside Shift, Ctrl and Alt, so a keypad Enter still just clicks.
    QTest::newRow("keypad modifier is no modifier")
        << true << true << int(Qt::KeypadModifier) << EnterAction::ClickButton;
}

void TestAct1nRules::enterAction() {
    QFETCH(bool, onButton);
    QFETCH(bool, bound);
    QFETCH(int, modifiers);
    QFETCH(EnterAction, action);
    QCOMPARE(quillon::enterAction(onButton, bound, Qt::KeyboardModifiers(modifiers)), action);
}

void TestAct1nRules::firstDayOfMonth_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QDate>("first");
    QTest::newRow("first day itself") << QDate(2026, 3, 1) << QDate(2026, 3, 1);
    QTest::newRow("mid month") << QDate(2026, 3, 20) << QDate(2026, 3, 1);
    // Only the year and month of the day are used, so month lengths and leap years do not matter.
    QTest::newRow("end of a leap February") << QDate(2024, 2, 29) << QDate(2024, 2, 1);
    QTest::newRow("new year's eve") << QDate(2025, 12, 31) << QDate(2025, 12, 1);
}

void TestAct1nRules::firstDayOfMonth() {
    QFETCH(QDate, day);
    QFETCH(QDate, first);
    QCOMPARE(quillon::firstDayOfMonth(day), first);
}

void TestAct1nRules::filterPredicate_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QList<bool>>("passes");
    // Rows: no differences; amount differs; only VAT differs; both zero (stored as 0).
    QTest::newRow("все документы") << 0 << QList<bool>{true, true, true, true};
    QTest::newRow("совпадения") << 1 << QList<bool>{true, false, false, false};
    // Row 4, whose differences are 0.0 rather than null, falls in neither class and shows only
    // under все документы.
    QTest::newRow("расхождения") << 2 << QList<bool>{false, true, true, false};
}

void TestAct1nRules::filterPredicate() {
    QFETCH(int, item);
    QFETCH(QList<bool>, passes);
    grid::GridModel model;
    model.setFields({"Id1", "RasBezNDS", "RasNDS"},
                    {grid::FieldType::Integer, grid::FieldType::Number, grid::FieldType::Number});
    model.setRows(
        {{1, QVariant(), QVariant()}, {2, 10.5, QVariant()}, {3, QVariant(), -2.0}, {4, 0.0, 0.0}});
    // The predicate is built from the same model it filters, since rowsPassing looks the column
    // positions up in it.
    model.setFilter(quillon::rowsPassing(quillon::resultFilterFor(item), model));
    QList<bool> shown;
    // A negative shownRow marks a source row that the filter hid.
    for (int r = 0; r < model.sourceRowCount(); ++r)
        shown << (model.shownRow(r) >= 0);
    QCOMPARE(shown, passes);
}

void TestAct1nRules::gridColumns() {
    const QList<grid::GridColumn> columns = quillon::sverkaColumns();
    QStringList fields;
    for (const grid::GridColumn& c : columns)
        fields << c.field;
    // This field order is the grid's column order, and the index checks below rely on it.
    QCOMPARE(fields,
             QStringList(
                 {"Ch",      "NSF",         "NamePredpr", "UNN",       "dateTransaction", "NumDoc",
                  "DateDoc", "SumBezNDSsf", "SumNDSsf",   "SumSNDSsf", "SumBezNDS",       "SumNDS",
                  "SumSNDS", "RasBezNDS",   "RasNDS",     "chColor",   "NamePredprOb",    "Seria",
                  "SeriaSf", "Tara",        "invoice"}));
    // Every column with a sum in its footer must be read-only and sortable, and there must be
    // eight of them.
    int sums = 0;
    for (const grid::GridColumn& c : columns)
        if (c.footer == grid::FooterKind::Sum) {
            ++sums;
            QVERIFY2(c.readOnly && c.sortable, qPrintable(c.field));
        }
    QCOMPARE(sums, 8);
    // By the order above: 1 is NSF, 7 and 8 are the invoice sums, 14 is RasNDS, 0 is Ch, 15 is
    // chColor and 3 is UNN, which is hidden.
    QCOMPARE(columns[1].footerText, QString("  ИТОГО"));
    QCOMPARE(columns[7].title, QString("Сумма по ЭСЧФ| Без НДС "));
    QCOMPARE(columns[8].title, QString("Сумма по ЭСЧФ|  НДС "));
    QCOMPARE(columns[14].title, QString("Расхождение| НДС "));
    QVERIFY(columns[0].checkBox && !columns[0].readOnly);
    QVERIFY(columns[15].checkBox && !columns[15].readOnly && columns[15].verticalTitle);
    QCOMPARE(columns[15].titleColor, QColor(Qt::yellow));
    QVERIFY(!columns[3].visible);
}

// QTEST_MAIN supplies main; the .moc include is needed because the test class is declared in this
// source file.
QTEST_MAIN(TestAct1nRules)
#include "tst_act1nrules.moc"
