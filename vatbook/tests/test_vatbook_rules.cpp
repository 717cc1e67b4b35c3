// The rules of the VAT posting editor that need no database: account typing, the values of a
// posting, and the rewriting of the list's sort clause.
#include "data/accountentry.h"
#include "data/ordertext.h"
#include "data/postingrules.h"
#include "db/dberror.h"

#include <QSqlError>
#include <QtTest>

using namespace vatbook;

// Lets the data columns and QFETCH carry optional values, whose emptiness stands for no result.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// An empty optional, the expected result of rows where the rule gives nothing.
const std::optional<int> none;

} // namespace

// Each rule has a _data slot that fills a table of rows and a slot that fetches one row's values
// and compares the rule's result with them.
class TestVatbookRules : public QObject {
    Q_OBJECT

private slots:
    void acceptedCharacters_data();
    void acceptedCharacters();
    void pointAfterTwoCharacters_data();
    void pointAfterTwoCharacters();
    void backspaceBeforeThePoint_data();
    void backspaceBeforeThePoint();
    void accountParts_data();
    void accountParts();

    void rateSign_data();
    void rateSign();
    void noteNumber_data();
    void noteNumber();
    void analyticCode_data();
    void analyticCode();
    void accountAndRateIds();
    void duplicate_data();
    void duplicate();

    void listedColumns_data();
    void listedColumns();
    void reordered_data();
    void reordered();
    void fieldOrdinal_data();
    void fieldOrdinal();
    void sortTerm_data();
    void sortTerm();
};

// Only the ASCII digits and the Backspace (0x08) and Esc (0x1b) control characters pass; the
// point, the comma, letters of any script, the blank and the Arabic-Indic digit three, which
// Unicode counts as a decimal digit, are all refused.
void TestVatbookRules::acceptedCharacters_data() {
    QTest::addColumn<QChar>("c");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit 0") << QChar('0') << true;
    QTest::newRow("digit 9") << QChar('9') << true;
    QTest::newRow("Backspace") << QChar(0x08) << true;
    QTest::newRow("Esc") << QChar(0x1b) << true;
    QTest::newRow("point") << QChar('.') << false;
    QTest::newRow("comma") << QChar(',') << false;
    QTest::newRow("Latin letter") << QChar('a') << false;
    QTest::newRow("Cyrillic letter") << QChar(0x0431) << false;
    QTest::newRow("blank") << QChar(' ') << false;
    QTest::newRow("Arabic-Indic digit") << QChar(0x0663) << false;
}

void TestVatbookRules::acceptedCharacters() {
    QFETCH(QChar, c);
    QFETCH(bool, accepted);
    QCOMPARE(accountentry::accepts(c), accepted);
}

// After a change the point is added only when the text is exactly two characters with no point:
// "18" becomes "18."; every other row gives no result, meaning the text stays as typed.
void TestVatbookRules::pointAfterTwoCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("after");
    QTest::newRow("empty") << "" << std::optional<QString>();
    QTest::newRow("one digit") << "1" << std::optional<QString>();
    QTest::newRow("two digits") << "18" << std::optional<QString>("18.");
    QTest::newRow("with the point") << "18." << std::optional<QString>();
    QTest::newRow("three digits") << "180" << std::optional<QString>();
}

void TestVatbookRules::pointAfterTwoCharacters() {
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, after);
    QCOMPARE(accountentry::afterChange(text), after);
}

// A Backspace on text ending in the point removes the point and the digit before it: "18." becomes
// "1". Text with a sub-account, or without a point, gives no result.
void TestVatbookRules::backspaceBeforeThePoint_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("after");
    QTest::newRow("digits and the point") << "18." << std::optional<QString>("1");
    QTest::newRow("with a sub-account") << "18.0" << std::optional<QString>();
    QTest::newRow("two digits") << "18" << std::optional<QString>();
    QTest::newRow("one digit") << "1" << std::optional<QString>();
}

void TestVatbookRules::backspaceBeforeThePoint() {
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, after);
    QCOMPARE(accountentry::afterBackspace(text), after);
}

// split takes the code before the point and the sub-account after it, which must not be empty. The
// expected sub-accounts are as long as the text less three: "18.1234" has 7 characters and keeps
// 4, "1.2345" has 6 and keeps 3, "234".
void TestVatbookRules::accountParts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("sub");
    QTest::newRow("typed") << "18.01" << true << "18"
                           << "01";
    QTest::newRow("a label") << "68.2" << true << "68"
                             << "2";
    QTest::newRow("long sub-account") << "18.1234" << true << "18"
                                      << "1234";
    QTest::newRow("ends in the point") << "18." << false << ""
                                       << "";
    QTest::newRow("no point") << "18" << false << ""
                              << "";
    QTest::newRow("empty") << "" << false << ""
                           << "";
    QTest::newRow("no account code") << ".15" << false << ""
                                     << "";
    QTest::newRow("three-digit code") << "180.123" << true << "180"
                                      << "123";
    // The sub-account is measured for a code of two digits.
    QTest::newRow("one-digit code: sub-account cut") << "1.2345" << true << "1"
                                                     << "234";
    // "1.5" has 3 characters, and 3 less three leaves no sub-account, so no parts are found.
    QTest::newRow("one-digit code: sub-account cut away") << "1.5" << false << ""
                                                          << "";
}

void TestVatbookRules::accountParts() {
    QFETCH(QString, text);
    QFETCH(bool, found);
    QFETCH(QString, code);
    QFETCH(QString, sub);
    const auto parts = accountentry::split(text);
    if (!found) {
        QVERIFY(!parts);
        return;
    }
    QVERIFY(parts);
    QCOMPARE(parts->code, code);
    QCOMPARE(parts->subAccount, sub);
}

// Empty text means no analytic and gives 0. Otherwise the text is tested for 10, then 20, then 25,
// giving 1, 2 or 3, so the row holding 25 and 20 gives 2. Text with none of them, or with rate 0
// only, gives no result.
void TestVatbookRules::rateSign_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("sign");
    QTest::newRow("no analytic") << "" << std::optional<int>(0);
    QTest::newRow("rate 10") << "НДС по ставке 10%, 10" << std::optional<int>(1);
    QTest::newRow("rate 20") << "НДС по ставке 20%, 20" << std::optional<int>(2);
    QTest::newRow("rate 25") << "НДС по ставке 25%, 25" << std::optional<int>(3);
    QTest::newRow("10 is tested before 20") << "Договор 10, 20" << std::optional<int>(1);
    QTest::newRow("20 before 25") << "Договор 25, 20" << std::optional<int>(2);
    QTest::newRow("no rate") << "Козлов Игорь Сергеевич" << none;
    QTest::newRow("rate missing") << "НДС к вычету, !нет ставки!" << none;
    QTest::newRow("rate 0") << "Без НДС, 0" << none;
}

void TestVatbookRules::rateSign() {
    QFETCH(QString, text);
    QFETCH(std::optional<int>, sign);
    QCOMPARE(postingrules::rateSign(text), sign);
}

// The whole text, blanks at its ends aside, must be one signed decimal number in int range:
// 2147483647 passes, 2147483648 gives no result, as do empty or blank text, a fraction, letters, a
// blank inside, a statement and non-ASCII digits.
void TestVatbookRules::noteNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<int>>("number");
    QTest::newRow("digits") << "900" << std::optional<int>(900);
    QTest::newRow("leading zeros") << "007" << std::optional<int>(7);
    QTest::newRow("blanks around") << " 12\t" << std::optional<int>(12);
    QTest::newRow("minus") << "-5" << std::optional<int>(-5);
    QTest::newRow("plus") << "+5" << std::optional<int>(5);
    QTest::newRow("largest") << "2147483647" << std::optional<int>(2147483647);
    QTest::newRow("too large") << "2147483648" << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blanks only") << "  " << none;
    QTest::newRow("fraction") << "1.5" << none;
    QTest::newRow("letters") << "12a" << none;
    QTest::newRow("blank inside") << "1 2" << none;
    QTest::newRow("statement") << "1); DELETE FROM tbSFProvNDS; --" << none;
    QTest::newRow("Arabic-Indic digits") << QString(QChar(0x0663)) << none;
}

void TestVatbookRules::noteNumber() {
    QFETCH(QString, text);
    QFETCH(std::optional<int>, number);
    QCOMPARE(postingrules::noteNumber(text), number);
}

// The absent choice, the empty text and exactly "NULL" become a null string; anything else becomes
// its text unchanged, so lower-case "null", trailing blanks and quotes are kept, and 7 becomes
// "7".
void TestVatbookRules::analyticCode_data() {
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QVariant>("code");
    const QVariant null = QVariant(QMetaType::fromType<QString>());
    QTest::newRow("no choice") << QVariant() << null;
    QTest::newRow("empty text") << QVariant(QString("")) << null;
    QTest::newRow("the text NULL") << QVariant(QString("NULL")) << null;
    QTest::newRow("lower-case null is a code") << QVariant(QString("null")) << QVariant("null");
    QTest::newRow("code") << QVariant(QString("01")) << QVariant("01");
    QTest::newRow("trailing blanks kept") << QVariant(QString("001  ")) << QVariant("001  ");
    QTest::newRow("a number") << QVariant(7) << QVariant("7");
    QTest::newRow("a quote") << QVariant(QString("O'Brien')--")) << QVariant("O'Brien')--");
}

// Nullness and text are compared apart, because a null string and an empty one have the same text.
void TestVatbookRules::analyticCode() {
    QFETCH(QVariant, key);
    QFETCH(QVariant, code);
    const QVariant result = postingrules::analyticCode(key);
    QCOMPARE(result.isNull(), code.isNull());
    QCOMPARE(result.toString(), code.toString());
}

// -1 stands for no account and gives null, while 0 is an id like any other; an empty rate text
// gives null and "3" the integer 3.
void TestVatbookRules::accountAndRateIds() {
    QVERIFY(postingrules::accountId(-1).isNull());
    QCOMPARE(postingrules::accountId(10), QVariant(10));
    QCOMPARE(postingrules::accountId(0), QVariant(0));
    QVERIFY(postingrules::rateId(QString()).isNull());
    QCOMPARE(postingrules::rateId(QStringLiteral("3")), QVariant(3));
}

// A duplicate is recognised by the words duplicate key in any letter case, or by a native code
// 2601 or 2627, also when it is listed among other codes; code 207 and a message with no code are
// no duplicates.
void TestVatbookRules::duplicate_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duplicate");
    QTest::newRow("the embedded database's text")
        << "Cannot insert duplicate key row in object 'dbo.tbSFProvNDS'"
        << "" << true;
    QTest::newRow("the word in capitals") << "DUPLICATE KEY"
                                          << "" << true;
    QTest::newRow("unique index 2601, a Russian server")
        << "Не удается вставить повторяющуюся строку ключа"
        << "2601" << true;
    QTest::newRow("unique constraint 2627 among others") << "Нарушение ограничения UNIQUE KEY"
                                                         << "2627 3621" << true;
    QTest::newRow("another error") << "Invalid column name 'x'"
                                   << "207" << false;
    QTest::newRow("no number") << "Ошибка"
                               << "" << false;
}

void TestVatbookRules::duplicate() {
    QFETCH(QString, message);
    QFETCH(QString, code);
    QFETCH(bool, duplicate);
    // QSqlError takes the driver's text, the database's text, the type and the native code;
    // message() is expected to return the database's text.
    const db::DbError error(QSqlError(QStringLiteral("QODBC: Unable to execute statement"), message,
                                      QSqlError::StatementError, code));
    QCOMPARE(error.message(), message);
    QCOMPARE(postingrules::isDuplicate(error), duplicate);
}

// A column is listed when "[n]" appears anywhere in the text; the closing bracket belongs to the
// match, so "[12]" does not list 1, and an empty list lists nothing.
void TestVatbookRules::listedColumns_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("listed");
    QTest::newRow("first of two") << "[0][3]" << 0 << true;
    QTest::newRow("second of two") << "[0][3]" << 3 << true;
    QTest::newRow("between") << "[0][3]" << 1 << false;
    QTest::newRow("anywhere in the text") << "nicht [12] sort" << 12 << true;
    QTest::newRow("part of a number") << "[12]" << 1 << false;
    QTest::newRow("empty") << "" << 0 << false;
}

void TestVatbookRules::listedColumns() {
    QFETCH(QString, list);
    QFETCH(int, column);
    QFETCH(bool, listed);
    QCOMPARE(ordertext::listsColumn(list, column), listed);
}

// reordered keeps the text up to "ORDER BY " and one more character, then writes the term, a
// newline and ASC or DESC in place of the rest, so an earlier direction goes too. With a single
// blank that character is the old term's first: "ORDER BY a" with b gives "ORDER BY ab". Without
// an upper-case clause there is no result.
void TestVatbookRules::reordered_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("term");
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<std::optional<QString>>("result");
    QTest::newRow("the list's clause")
        << "SELECT a, b FROM t\nORDER BY  labelDTV\n"
        << "labelKTV" << true
        << std::optional<QString>("SELECT a, b FROM t\nORDER BY  labelKTV\n ASC");
    QTest::newRow("after an earlier re-sort")
        << "SELECT a FROM t\nORDER BY  labelKTV\n ASC\n"
        << "labelDTV" << false
        << std::optional<QString>("SELECT a FROM t\nORDER BY  labelDTV\n DESC");
    QTest::newRow("an ordinal") << "SELECT a FROM t ORDER BY  1"
                                << "4" << true
                                << std::optional<QString>("SELECT a FROM t ORDER BY  4\n ASC");
    QTest::newRow("one blank: the term's first character stays")
        << "SELECT a FROM t ORDER BY a"
        << "b" << true << std::optional<QString>("SELECT a FROM t ORDER BY ab\n ASC");
    QTest::newRow("no clause") << "SELECT a FROM t\n"
                               << "a" << true << std::optional<QString>();
    QTest::newRow("lower case is no clause") << "SELECT a FROM t\norder by  a\n"
                                             << "a" << true << std::optional<QString>();
}

void TestVatbookRules::reordered() {
    QFETCH(QString, text);
    QFETCH(QString, term);
    QFETCH(bool, ascending);
    QFETCH(std::optional<QString>, result);
    QCOMPARE(ordertext::reordered(text, term, ascending), result);
}

// fieldOrdinal counts the commas between SELECT and the first occurrence of the field, matched in
// any case and even inside a longer name such as idDT2, and adds one; commas inside a call count
// too, so nameSchet after kodSchet and CONCAT(kodSchet, kodSubSchet) is 4, and a star counts as
// one column. A field only after FROM, or text without FROM, gives 1.
void TestVatbookRules::fieldOrdinal_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("ordinal");
    QTest::newRow("after a column and a call of two arguments: 4, not 3")
        << QStringList{"SELECT kodSchet,", "  CONCAT(kodSchet, kodSubSchet) AS code,",
                       "  nameSchet", "FROM tbSprSchet", "ORDER BY  kodSchet"}
        << "nameSchet" << 4;
    QTest::newRow("first column") << QStringList{"SELECT a, b FROM t"} << "a" << 1;
    QTest::newRow("names in any case") << QStringList{"select a, b from t"} << "B" << 2;
    QTest::newRow("the list query's star counts as one")
        << QStringList{"SELECT PBV.*,", "  dbo.GetSchetLabel(idDT) as labelDTV,",
                       "  dbo.GetSchetLabel(idKT) as labelKTV", "FROM buh.dbo.tbSFProvNDS PBV"}
        << "labelKTV" << 3;
    QTest::newRow("first occurrence, inside another name")
        << QStringList{"SELECT idDT2, idDT FROM t"} << "idDT" << 1;
    QTest::newRow("not in the select list")
        << QStringList{"SELECT a, b FROM t WHERE c = 1"} << "c" << 1;
    QTest::newRow("no FROM") << QStringList{"SELECT a, b"} << "b" << 1;
}

void TestVatbookRules::fieldOrdinal() {
    QFETCH(QStringList, lines);
    QFETCH(QString, field);
    QFETCH(int, ordinal);
    QCOMPARE(ordertext::fieldOrdinal(lines, field), ordinal);
}

// term gives the name, the name between two quoters, or the ordinal when byOrdinal is set, in
// which case the quoter plays no part. An empty result means refused: a quoter other than nothing
// or one double quote, or a name holding blanks, punctuation or a statement or starting with a
// digit, by name and by ordinal alike.
void TestVatbookRules::sortTerm_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("byOrdinal");
    QTest::addColumn<QString>("quoter");
    QTest::addColumn<QString>("term");
    QTest::newRow("the name") << "labelKTV" << false << ""
                              << "labelKTV";
    QTest::newRow("quoted on both sides") << "labelKTV" << false << "\""
                                          << "\"labelKTV\"";
    QTest::newRow("the ordinal") << "b" << true << "\""
                                 << "2";
    QTest::newRow("a bracket is no quoter") << "labelKTV" << false << "["
                                            << "";
    QTest::newRow("statement in a quoter") << "a" << false << "a; DROP TABLE t; --"
                                           << "";
    QTest::newRow("statement in a name") << "a; DELETE FROM t" << false << ""
                                         << "";
    QTest::newRow("statement in a name, by ordinal") << "a) --" << true << ""
                                                     << "";
    QTest::newRow("name starting with a digit") << "1a" << false << ""
                                                << "";
}

void TestVatbookRules::sortTerm() {
    QFETCH(QString, field);
    QFETCH(bool, byOrdinal);
    QFETCH(QString, quoter);
    QFETCH(QString, term);
    // The select list is the single line SELECT a, b FROM t, so b has ordinal 2.
    QCOMPARE(ordertext::term({QStringLiteral("SELECT a, b FROM t")}, field, byOrdinal, quoter),
             term);
}

// No widget is built, so the QCoreApplication of QTEST_GUILESS_MAIN is enough.
QTEST_GUILESS_MAIN(TestVatbookRules)
#include "test_vatbook_rules.moc"
