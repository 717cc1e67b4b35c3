/*
 * Tests db::toSqlite, which rewrites T-SQL into SQL that SQLite accepts. Temporary # and ## tables
 * move into the temp schema. Database and schema prefixes become the attached schema names. T-SQL
 * functions and casts become SQLite functions or ones named t_*. Session SET statements produce
 * empty output. Text inside strings, comments and bracketed or quoted names is left as written.
 * Identity columns not starting at 1 with step 1 throw DbError. An optional SqliteSchemas chooses
 * the schema each database name maps to; the default rows show buh and dbo going to main, and
 * MainDataBase keeping its name.
 */
#include "db/dberror.h"
#include "db/dialect.h"

#include <QtTest>

class TestDialect : public QObject {
    Q_OBJECT

private slots:
    void rewrites_data() {
        QTest::addColumn<QString>("tsql");
        QTest::addColumn<QString>("sqlite");
        // identity(1,1) becomes INTEGER PRIMARY KEY AUTOINCREMENT, and a # table is created as
        // CREATE TEMP TABLE in the temp schema.
        QTest::newRow("temp table")
            << QStringLiteral("CREATE TABLE #tbSver1 (Id1 int identity(1,1), Summa decimal(18,2))")
            << QStringLiteral("CREATE TEMP TABLE temp.tbSver1 (Id1 INTEGER PRIMARY KEY "
                              "AUTOINCREMENT, Summa decimal(18,2))");
        // Modifiers after identity, here not null primary key clustered, are absorbed into the
        // primary key.
        QTest::newRow("identity with primary key")
            << QStringLiteral(
                   "create table #t (Id int identity(1,1) not null primary key clustered)")
            << QStringLiteral("CREATE TEMP TABLE temp.t (Id INTEGER PRIMARY KEY AUTOINCREMENT)");
        QTest::newRow("temp reference")
            << QStringLiteral("UPDATE #tbSver3 SET Ch=1 WHERE #tbSver3.Id1=:Id")
            << QStringLiteral("UPDATE temp.tbSver3 SET Ch=1 WHERE temp.tbSver3.Id1=:Id");
        // The schema moves onto the index name and the table is named bare, the form SQLite
        // requires. NONCLUSTERED is dropped.
        QTest::newRow("temp index")
            << QStringLiteral("CREATE NONCLUSTERED INDEX ix1 ON #tbSver1 (NDoc, IdPredpr)")
            << QStringLiteral("CREATE INDEX temp.ix1 ON tbSver1 (NDoc, IdPredpr)");
        QTest::newRow("drop if exists") << QStringLiteral("DROP TABLE IF EXISTS #tbSver2")
                                        << QStringLiteral("DROP TABLE IF EXISTS temp.tbSver2");
        // Both MainDataBase.. and MainDataBase.dbo. become MainDataBase., and buh.dbo becomes
        // main.
        QTest::newRow("databases")
            << QStringLiteral("select * from MainDataBase..invoices i join "
                              "MainDataBase.dbo.history h on 1=1 join buh.dbo.tbTovOt d on 1=1")
            << QStringLiteral("select * from MainDataBase.invoices i join MainDataBase.history h "
                              "on 1=1 join main.tbTovOt d on 1=1");
        // TempDB, in either prefix form, maps to the temp schema.
        QTest::newRow("tempdb")
            << QStringLiteral("delete from TempDB.dbo.tbSver1; select * from TempDB..tbSver2")
            << QStringLiteral("delete from temp.tbSver1; select * from temp.tbSver2");
        // A dbo. prefix on a function call is dropped. IsNull becomes ifnull, and Left and Right
        // become t_left and t_right, while LEFT JOIN is untouched. A blank between the name and
        // its parenthesis is removed.
        QTest::newRow("functions")
            << QStringLiteral("select dbo.f_CheckNumber(NDoc), IsNull(a,0), ISNULL (b,''), "
                              "Left(x,2), RIGHT( y ,3) from t left join u on 1=1")
            << QStringLiteral("select f_CheckNumber(NDoc), ifnull(a,0), ifnull(b,''), t_left(x,2), "
                              "t_right( y ,3) from t left join u on 1=1");
        // The bare date-part keyword is turned into a string literal.
        QTest::newRow("date parts")
            << QStringLiteral("select DATEADD(day, 1, d), datediff(month,a,b)")
            << QStringLiteral("select DATEADD('day', 1, d), datediff('month',a,b)");
        // The N is dropped only when it directly prefixes a literal: in AN='z' it is part of a
        // name and stays.
        QTest::newRow("unicode literal")
            << QStringLiteral("where name$ = N'Белорусский рубль' and x=N'a''b' and AN='z'")
            << QStringLiteral("where name$ = 'Белорусский рубль' and x='a''b' and AN='z'");
        QTest::newRow("strings and comments untouched")
            << QStringLiteral("select '#t MainDataBase..x IsNull(' -- #t IsNull(\nfrom [#odd name]")
            << QStringLiteral(
                   "select '#t MainDataBase..x IsNull(' -- #t IsNull(\nfrom [#odd name]");
        // The WITH hint is removed, and the blanks on both sides remain, leaving two spaces.
        QTest::newRow("lock hints")
            << QStringLiteral("select 1 from tbSFSverka WITH (UPDLOCK, HOLDLOCK) where 1=1")
            << QStringLiteral("select 1 from tbSFSverka  where 1=1");
        // A datetime cast keeps only its parentheses. A date cast becomes t_cast_date, and an int
        // cast becomes t_cast_int with the type passed as a string.
        QTest::newRow("datetime casts keep the value, date casts drop the time")
            << QStringLiteral("where DateDoc between CAST(:FirstDate AS datetime) and cast( "
                              "IsNull(:SecDate, GetDate()) as date) and CAST(x AS int) = 1")
            << QStringLiteral("where DateDoc between (:FirstDate) and t_cast_date( "
                              "ifnull(:SecDate, GetDate())) and t_cast_int(x, 'int') = 1");
        // A session setting becomes an empty string, as does one preceded by a comment.
        QTest::newRow("session settings") << QStringLiteral("SET NOCOUNT ON") << QString();
        QTest::newRow("session setting after a comment")
            << QStringLiteral("-- the server's settings\nSET ANSI_NULLS ON") << QString();
        // SET inside an UPDATE is a column assignment, so names like NOCOUNT there are kept, even
        // across a line break.
        QTest::newRow("an UPDATE's SET of a column named like an option")
            << QStringLiteral("UPDATE t SET ANSI_Flag = 1, NOCOUNT = 2 WHERE x = 1")
            << QStringLiteral("UPDATE t SET ANSI_Flag = 1, NOCOUNT = 2 WHERE x = 1");
        QTest::newRow("an UPDATE's SET on a line of its own")
            << QStringLiteral("UPDATE #t\nSET DATEFORMAT = 'dmy'")
            << QStringLiteral("UPDATE temp.t\nSET DATEFORMAT = 'dmy'");
        // Brackets are removed from database and schema names but kept on table names. A bare
        // [dbo] schema maps to main.
        QTest::newRow("bracketed database and schema")
            << QStringLiteral(
                   "select * from [MainDataBase]..[invoices] i join [buh].[dbo].[tbTovOt] "
                   "d on 1=1 join MainDataBase.[dbo].history h on 1=1 join [dbo].t on 1=1")
            << QStringLiteral(
                   "select * from MainDataBase.[invoices] i join main.[tbTovOt] d on 1=1 "
                   "join MainDataBase.history h on 1=1 join main.t on 1=1");
        QTest::newRow("table of the default database beside a temporary one")
            << QStringLiteral("insert into #tbTovOt select t.IdDoc from dbo.tbTovOt t join "
                              "DBO.[tbSpravka] s on dbo.f(s.x) = DBO.g (t.y)")
            << QStringLiteral("insert into temp.tbTovOt select t.IdDoc from main.tbTovOt t join "
                              "main.[tbSpravka] s on f(s.x) = g (t.y)");
        // A ## name is quoted with double quotes inside the temp schema, since # is not a plain
        // identifier character.
        QTest::newRow("global temporary table")
            << QStringLiteral("CREATE TABLE ##g (a int); INSERT INTO ##g SELECT a FROM #t")
            << QStringLiteral("CREATE TEMP TABLE temp.\"##g\" (a int); INSERT INTO temp.\"##g\" "
                              "SELECT a FROM temp.t");
        QTest::newRow("index of a global temporary table")
            << QStringLiteral("CREATE INDEX ix ON ##g (a)")
            << QStringLiteral("CREATE INDEX temp.ix ON \"##g\" (a)");
        // A doubled ] or " inside a name does not end it, so the # inside stays untouched.
        QTest::newRow("bracket doubled inside a bracketed name")
            << QStringLiteral("select [a]]#b], \"c\"\"#d\" from #t")
            << QStringLiteral("select [a]]#b], \"c\"\"#d\" from temp.t");
        // identity without arguments counts as identity(1,1).
        QTest::newRow("identity without seed and step")
            << QStringLiteral("CREATE TABLE #t (Id int identity, x int)")
            << QStringLiteral(
                   "CREATE TEMP TABLE temp.t (Id INTEGER PRIMARY KEY AUTOINCREMENT, x int)");
        QTest::newRow("substring")
            << QStringLiteral("select SUBSTRING(NSF, 11, 4), substring (x,1,2)")
            << QStringLiteral("select t_substring(NSF, 11, 4), t_substring(x,1,2)");
        // Only a decimal literal that is a whole argument of CONCAT or LEN becomes a string,
        // normalised as in -01.5 to '-1.5' and .50 to '0.50', with trailing zeros kept. Literals
        // inside expressions, or elsewhere, are left alone.
        QTest::newRow("decimal literal arguments of CONCAT and LEN")
            << QStringLiteral("select CONCAT('a', 1.50, x.y, -01.5), LEN(.50), LEN(1.50 * 2), 2.50")
            << QStringLiteral(
                   "select CONCAT('a', '1.50', x.y, '-1.5'), LEN('0.50'), LEN(1.50 * 2), 2.50");
        // A script of only settings and comments rewrites to an empty string.
        QTest::newRow("dateformat")
            << QStringLiteral("  set dateformat dmy\n-- comment only\n") << QString();
    }
    void rewrites() {
        QFETCH(QString, tsql);
        QFETCH(QString, sqlite);
        QCOMPARE(db::toSqlite(tsql), sqlite);
    }

    void refuses_data() {
        QTest::addColumn<QString>("tsql");
        // Seeds other than 1, or steps other than 1, cannot be mapped to AUTOINCREMENT and throw
        // DbError.
        QTest::newRow("identity from 0")
            << QStringLiteral("CREATE TABLE #t (Id int identity(0,1))");
        QTest::newRow("identity by 2") << QStringLiteral("CREATE TABLE #t (Id int identity(1, 2))");
    }
    void refuses() {
        QFETCH(QString, tsql);
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::toSqlite(tsql));
    }

    void schemasFollowTheConnection() {
        db::SqliteSchemas schemas;
        // With buh set to buh, buh.dbo keeps its own name instead of becoming main, and
        // MainDataBase maps to main.
        schemas.buh = QStringLiteral("buh");
        schemas.mainDataBase = QStringLiteral("main");
        QCOMPARE(db::toSqlite(
                     QStringLiteral("select * from MainDataBase..tbSFProvNDS, buh.dbo.tbSprSchet"),
                     schemas),
                 QStringLiteral("select * from main.tbSFProvNDS, buh.tbSprSchet"));
    }
};

QTEST_GUILESS_MAIN(TestDialect)
#include "test_dialect.moc"
