/*
 * Qt Test cases for the db layer's batch runner on an SQLite connection. They cover splitting text
 * into statements, finding named parameters, running statements in order, and storing a
 * statement's first value into the parameter map when it is preceded by a "-- into :Name" comment.
 * They also cover the batch, statement and line that DbError reports, named texts loaded from
 * resources, RowReader, temporary tables and transactions. Before each test, init recreates an
 * empty docs table in two SQLite files and opens the "batch" connection over them. After each
 * test, cleanup releases the handle and then closes that connection by name.
 */
#include "db/batch.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/rowreader.h"
#include "db/sqltexts.h"

#include <QDate>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>
#include <thread>
#include <vector>

// Batches of the T-SQL subset on the embedded database.
class TestBatch : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Opened afresh by init and emptied by cleanup, so every test function sees a new connection
    // named "batch".
    QSqlDatabase c_;

    // Returns -1 when the count query yields no row, so a broken query cannot pass for an empty
    // table.
    int count(const QString& table) {
        QSqlQuery q = db::exec(c_, QStringLiteral("SELECT count(*) FROM ") + table);
        return q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    // dir_ lives as long as the test object, so the files survive between tests; dropping and
    // recreating docs here is what gives each test an empty table.
    void init() {
        for (const QString& f : {QStringLiteral("buh.sqlite"), QStringLiteral("mdb.sqlite")}) {
            // The same connection name is reused on each pass of the loop, which works only
            // because the end of the pass removes it again.
            QSqlDatabase seed =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("seed"));
            seed.setDatabaseName(dir_.filePath(f));
            QVERIFY(seed.open());
            QSqlQuery q(seed);
            // The result of exec is not checked here; an open failure is already caught by the
            // QVERIFY above.
            q.exec(QStringLiteral("DROP TABLE IF EXISTS docs"));
            q.exec(QStringLiteral("CREATE TABLE docs (IdDoc int primary key, NDoc varchar(30), "
                                  "DateDoc datetime, Summ decimal(18,2), sv int)"));
            seed.close();
            // Qt warns that a connection is still in use if removeDatabase runs while a
            // QSqlDatabase handle to it remains, so the handle is cleared first.
            seed = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("seed"));
        }
        // Both file names are resolved against the temporary directory. The MainDataBase entry
        // gives the name through which transactionRollsBackUnlessCommitted reaches the docs table
        // of mdb.sqlite.
        c_ = db::openConnection(
            QStringLiteral("Provider=SQLite;Data Source=buh.sqlite;MainDataBase=mdb.sqlite"),
            QStringLiteral("batch"), dir_.path());
    }
    void cleanup() {
        // Releases the member's handle before closeConnection, for the same reason as in init.
        c_ = QSqlDatabase();
        db::closeConnection(QStringLiteral("batch"));
    }

    // Semicolons inside quotes, brackets and comments must not split. A leading comment stays with
    // its statement, the text is trimmed before each separator, and a trailing piece holding only
    // a comment yields no statement. That leaves two statements.
    void splitsOnSemicolonsOutsideText() {
        const QStringList s = db::Batch::split(
            QStringLiteral("-- the documents\nSELECT 'a;b' ; -- trailing; comment\n/* x; y */ "
                           "SELECT [c;d];\n\n-- only a comment;\n"));
        QCOMPARE(s.size(), 2);
        QCOMPARE(s[0], QStringLiteral("-- the documents\nSELECT 'a;b'"));
        // The second piece starts with the comments that followed the first semicolon, so only its
        // end is checked.
        QVERIFY(s[1].endsWith(QStringLiteral("SELECT [c;d]")));
    }

    // A name inside quotes, inside brackets, after "::" or in a comment is not a parameter. A
    // repeated name (:a) is listed once, in order of first use.
    void findsParameterNames() {
        QCOMPARE(db::parameterNames(QStringLiteral(
                     "select :a, ':no', [x:y], b::int, :b -- :c\n where d=:a and e=:Date1")),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Date1")}));
    }

    // In the expected trace, D1 and D2 bound as a date and a datetime both fall in BETWEEN, so
    // max(IdDoc) is 2 and goes into LastId. That row ('7') is copied into #w, whose identity
    // starts at 1, and the last SELECT's rows come back as a date-time text.
    void runsInOrderWithVariablesAndDates() {
        const db::Batch batch(QStringLiteral(
            "SET DATEFORMAT DMY;\n"
            "CREATE TABLE #w (Id int identity(1,1), NDoc varchar(30), DateDoc datetime);\n"
            "INSERT INTO docs (IdDoc, NDoc, DateDoc, Summ, sv) VALUES (1, N'00123', :D1, 10.5, "
            "0);\n"
            "INSERT INTO docs (IdDoc, NDoc, DateDoc, Summ, sv) VALUES (2, '7', :D2, 1, 0);\n"
            "-- the newest document\n-- into :LastId\n"
            "SELECT max(IdDoc) FROM docs WHERE DateDoc BETWEEN :D1 AND :D2;\n"
            "INSERT INTO #w (NDoc, DateDoc) SELECT NDoc, DateDoc FROM docs WHERE IdDoc = :LastId;\n"
            "SELECT Id, NDoc, DateDoc FROM #w"));
        // The map is not const because the batch writes LastId into it.
        QVariantMap p{{QStringLiteral("D1"), QDate(2026, 12, 1)},
                      {QStringLiteral("D2"), QDateTime(QDate(2026, 12, 12), QTime(15, 30))}};
        QSqlQuery q = batch.runAndSelect(c_, p);
        QCOMPARE(p.value(QStringLiteral("LastId")).toInt(), 2);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(q.value(1).toString(), QStringLiteral("7"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("2026-12-12 15:30:00"));
        QVERIFY(!q.next());
    }

    // A "-- into" target whose query returns no row still gets its key, holding a null value.
    void variableOfAnEmptyResultIsNull() {
        QVariantMap p;
        db::Batch(QStringLiteral("-- into :X\nSELECT IdDoc FROM docs WHERE 1=0")).run(c_, p);
        QVERIFY(p.contains(QStringLiteral("X")));
        QVERIFY(p.value(QStringLiteral("X")).isNull());
    }

    // The progress callback's first argument counts finished statements. After the failure it
    // stays 1, and the first insert is not undone, so docs keeps one row.
    void failingStatementStopsTheBatchAndKeepsEarlierWork() {
        const db::Batch batch(QStringLiteral("INSERT INTO docs (IdDoc, NDoc) VALUES (1, 'a');\n"
                                             "INSERT INTO no_such_table VALUES (1);\n"
                                             "INSERT INTO docs (IdDoc, NDoc) VALUES (2, 'b')"));
        int reached = 0;
        QVariantMap p;
        try {
            batch.run(c_, p, [&](int done, int) { reached = done; });
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("no_such_table")),
                     qPrintable(e.message()));
        }
        QCOMPARE(reached, 1);
        QCOMPARE(count(QStringLiteral("docs")), 1);
    }

    // A failing statement names its batch, its number and its first line of code; the
    // message stays the server's own, as the user is shown it.
    void failingStatementSaysWhereItFailed_data() {
        // Columns: the batch text, whether to run it with runAndSelect, the expected 1-based
        // statement number, the shortened first line, and a statement that fails alone with the
        // same server message.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("select");
        QTest::addColumn<int>("statement");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("failing");
        // Comment lines before a statement are not its first line of code, and " ..." marks a
        // statement that goes on past that line.
        QTest::newRow("second of three, over two lines")
            << "INSERT INTO docs (IdDoc) VALUES (1);\n"
               "-- the missing table\n-- of the test\nINSERT INTO no_such_table (IdDoc)\n"
               "VALUES (1);\nINSERT INTO docs (IdDoc) VALUES (2)"
            << false << 2 << "INSERT INTO no_such_table (IdDoc) ..."
            << "INSERT INTO no_such_table (IdDoc) VALUES (1)";
        // Here the failure comes from the final SELECT, whose rows runAndSelect reads.
        QTest::newRow("the last, whose rows are read")
            << "INSERT INTO docs (IdDoc) VALUES (1);\nDELETE FROM docs;\nSELECT nope FROM docs"
            << true << 3 << "SELECT nope FROM docs"
            << "SELECT nope FROM docs";
        // A single line that is too long is cut and ends in " ...", even with no further lines.
        QTest::newRow("a long line is shortened")
            << "SELECT IdDoc, NDoc, DateDoc, Summ, sv, IdDoc + 1, IdDoc + 2, IdDoc + 3 FROM "
               "no_such_table"
            << false << 1 << "SELECT IdDoc, NDoc, DateDoc, Summ, sv, IdDoc + 1, IdDoc + 2, ..."
            << "SELECT IdDoc FROM no_such_table";
    }
    void failingStatementSaysWhereItFailed() {
        QFETCH(QString, text);
        QFETCH(bool, select);
        QFETCH(int, statement);
        QFETCH(QString, line);
        QFETCH(QString, failing);
        // The message of the failing statement run on its own is captured first, so the batch's
        // error can be checked to carry the same unchanged text.
        QString alone;
        try {
            db::exec(c_, failing);
            QFAIL("the failing statement ran");
        } catch (const db::DbError& e) {
            alone = e.message();
        }
        const db::Batch batch(text, QStringLiteral("qWork"));
        QVariantMap p;
        try {
            if (select)
                batch.runAndSelect(c_, p);
            else
                batch.run(c_, p);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), alone);
            QCOMPARE(QString::fromUtf8(e.what()), alone);
            QCOMPARE(e.batch(), QStringLiteral("qWork"));
            QCOMPARE(e.statement(), statement);
            QCOMPARE(e.statementLine(), line);
            // The context has the form "batch name, statement word number (line)", and detailed()
            // joins it to the message with ": ".
            const QString context =
                QStringLiteral("qWork, оператор %1 (%2)").arg(statement).arg(line);
            QCOMPARE(e.context(), context);
            QCOMPARE(e.detailed(), context + QStringLiteral(": ") + alone);
            QCOMPARE(db::detailedMessage(e), e.detailed());
        }
    }

    // The server's error number stays with the failure when the batch names where it happened:
    // callers tell a duplicate key by it.
    void errorNumberSurvivesTheBatch() {
        // The second insert repeats primary key 1, so statement 2 fails on a constraint.
        const db::Batch batch(QStringLiteral("INSERT INTO docs (IdDoc) VALUES (1);\n"
                                             "INSERT INTO docs (IdDoc) VALUES (1)"),
                              QStringLiteral("qWork"));
        try {
            batch.run(c_);
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QCOMPARE(e.statement(), 2);
            QCOMPARE(e.errorNumbers().size(), 1);
            // SQLite's constraint failure, plain or with its extended code.
            QCOMPARE(e.errorNumbers().first() & 0xff, SQLITE_CONSTRAINT);
        }
        // A DbError made from text alone carries no error numbers.
        QVERIFY(db::DbError(QStringLiteral("no server")).errorNumbers().isEmpty());
    }

    // Outside a batch there is no context and statement() is 0, so detailed() is the bare message.
    void errorOutsideABatchHasNoContext() {
        try {
            db::exec(c_, QStringLiteral("SELECT nope"));
            QFAIL("no error");
        } catch (const db::DbError& e) {
            QVERIFY(e.context().isEmpty());
            QCOMPARE(e.statement(), 0);
            QCOMPARE(e.detailed(), e.message());
        }
        // detailedMessage also accepts a plain std::exception and then gives its what() text.
        QCOMPARE(db::detailedMessage(std::runtime_error("disk full")), QStringLiteral("disk full"));
    }

    // Named texts: read from the resources, split once, never replaced by another text.
    void loadsNamedTexts() {
        // The texts come from the test resources. Asking for the same name again must return the
        // very same Batch object, which the address comparison checks.
        const QString folder = QStringLiteral(":/tests/sql");
        QVERIFY(db::sqlText(folder, QStringLiteral("tDocs")).contains("SELECT count(*) FROM docs"));
        const db::Batch& batch = db::sqlBatch(folder, QStringLiteral("tDocs"));
        QCOMPARE(batch.name(), QStringLiteral("tDocs"));
        QCOMPARE(batch.statements().size(), 2);
        QCOMPARE(&db::sqlBatch(folder, QStringLiteral("tDocs")), &batch);
        QVariantMap p;
        batch.run(c_, p);
        // The test expects running the named text to store 2 under the Documents parameter.
        QCOMPARE(p.value(QStringLiteral("Documents")).toInt(), 2);
    }

    // Four threads ask for the same named batch at once; each writes only its own slot of seen.
    // The threads are joined before the results are read, and every address must match the one the
    // main thread gets.
    void oneBatchForEveryThread() {
        const QString folder = QStringLiteral(":/tests/sql");
        std::vector<const db::Batch*> seen(4, nullptr);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back(
                [&seen, &folder, i] { seen[i] = &db::sqlBatch(folder, QStringLiteral("tDocs")); });
        for (std::thread& t : threads)
            t.join();
        for (const db::Batch* b : seen)
            QCOMPARE(b, &db::sqlBatch(folder, QStringLiteral("tDocs")));
    }

    // Lookup is exact: a name differing only in case, an empty name and an unknown folder must all
    // fail.
    void unknownNameIsAnError_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown name") << ":/tests/sql"
                                      << "tNoSuchText";
        QTest::newRow("name in another case") << ":/tests/sql"
                                              << "tdocs";
        QTest::newRow("empty name") << ":/tests/sql"
                                    << "";
        QTest::newRow("unknown folder") << ":/tests/none"
                                        << "tDocs";
    }
    void unknownNameIsAnError() {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        // Both sqlText and sqlBatch are checked with each row, and the message must begin with the
        // fixed text naming the requested name.
        for (bool asBatch : {false, true}) {
            try {
                if (asBatch)
                    db::sqlBatch(folder, name);
                else
                    db::sqlText(folder, name);
                QFAIL("an unknown text was found");
            } catch (const db::DbError& e) {
                QVERIFY2(e.message().startsWith(
                             QStringLiteral("Не найден текст запроса «%1»").arg(name)),
                         qPrintable(e.message()));
            }
        }
    }

    // A parameter with no value in the map must throw rather than run.
    void missingParameterIsAnError() {
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::exec(c_, QStringLiteral("SELECT * FROM docs WHERE IdDoc = :Id")));
    }

    // Rows read forward straight from the library: every kind of value, the T-SQL subset's
    // names, a failing query.
    void rowReaderGivesTheValuesAsQueriesDo() {
        // A "#" temporary table holding one row of values and one row of NULLs in the text, date
        // and decimal columns.
        db::exec(c_, QStringLiteral("CREATE TABLE #tbRead (Id1 int, NumDoc varchar(50), "
                                    "DateDoc datetime, Summ decimal(18,2))"));
        db::exec(c_, QString::fromUtf8("INSERT INTO #tbRead VALUES (1, N'Счёт-12', "
                                       "'2026-05-31', 12.35), (2, NULL, NULL, -0.5)"));
        const QString sql =
            QStringLiteral("SELECT Id1, NumDoc, DateDoc, Summ FROM #tbRead ORDER BY Id1");
        // The reader and an ordinary QSqlQuery read the same SELECT side by side, row for row.
        db::RowReader reader(c_, sql);
        QCOMPARE(reader.columns(), (QStringList{"Id1", "NumDoc", "DateDoc", "Summ"}));
        QSqlQuery q = db::exec(c_, sql);
        int rows = 0;
        while (reader.next()) {
            QVERIFY(q.next());
            ++rows;
            for (int i = 0; i < 4; ++i) {
                const QVariant read = reader.cell(i).toVariant();
                // Nulls are compared only by isNull, since two null QVariants may differ in type.
                QCOMPARE(read.isNull(), q.value(i).isNull());
                if (!read.isNull())
                    QCOMPARE(read, q.value(i));
            }
        }
        QVERIFY(!q.next());
        QCOMPARE(rows, 2);
        // A query that fails to prepare throws already from the RowReader constructor.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::RowReader(c_, QStringLiteral("SELECT nope")));
    }

    // A read the database breaks off (the window closing during it) is an error, never a
    // shorter result that looks whole.
    void interruptedRowReaderIsAnError() {
        // A recursive query giving 1000 rows, so the read is still in progress when it is
        // interrupted after the first row.
        db::RowReader reader(c_, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                "SELECT i + 1 FROM n WHERE i < 1000) "
                                                "SELECT i FROM n"));
        QVERIFY(reader.next());
        // sqlite3_interrupt needs the library's own handle of the connection, which sqliteHandle
        // provides.
        sqlite3_interrupt(db::sqliteHandle(c_));
        QVERIFY_THROWS_EXCEPTION(db::DbError, while (reader.next()){});
    }

    // Closing c_ here does no harm to cleanup, which still clears and closes the connection by
    // name.
    void sqliteHandleOnlyOfAnOpenSqliteConnection() {
        QVERIFY(db::sqliteHandle(c_) != nullptr);
        QVERIFY(db::sqliteHandle(QSqlDatabase()) == nullptr);
        c_.close();
        QVERIFY(db::sqliteHandle(c_) == nullptr);
    }

    // An index can be built on a "#" table, and a repeated DROP TABLE IF EXISTS must not fail once
    // the table is gone.
    void temporaryTablesLiveOnTheConnection() {
        db::exec(c_, QStringLiteral("CREATE TABLE #tbSver1 (IdDoc int)"));
        db::exec(c_, QStringLiteral("CREATE INDEX ix_s1 ON #tbSver1 (IdDoc)"));
        db::exec(c_, QStringLiteral("INSERT INTO #tbSver1 VALUES (5)"));
        QCOMPARE(count(QStringLiteral("#tbSver1")), 1);
        db::exec(c_, QStringLiteral("DROP TABLE IF EXISTS #tbSver1"));
        db::exec(c_, QStringLiteral("DROP TABLE IF EXISTS #tbSver1"));
    }

    // A Transaction left without commit() rolls back when it goes out of scope, leaving docs
    // empty.
    void transactionRollsBackUnlessCommitted() {
        {
            db::Transaction t(c_);
            db::exec(c_, QStringLiteral("INSERT INTO docs (IdDoc) VALUES (1)"));
        }
        QCOMPARE(count(QStringLiteral("docs")), 0);
        {
            db::Transaction t(c_);
            // Both the ".." and the ".dbo." forms of a three-part name must reach the same docs
            // table under MainDataBase.
            db::exec(c_, QStringLiteral("INSERT INTO MainDataBase..docs (IdDoc) VALUES (1)"));
            t.commit();
        }
        QCOMPARE(count(QStringLiteral("MainDataBase.dbo.docs")), 1);
    }
};

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(TestBatch)
#include "test_batch.moc"
