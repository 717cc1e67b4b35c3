// Every SQL text of the suite, in its rewritten SQLite form, prepares on the embedded database:
// each statement is prepared after the statements before it in its text have run, so a text
// that only SQL Server accepts (or that only SQLite accepts, as the T-SQL check finds) fails a
// test. The texts are found when the test runs, so texts added later are checked too.
#include "db/batch.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/sending.h"
#include "lib/sampledb.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace {

const QString kRoot = QStringLiteral(SUITE_SOURCE_DIR);

// The texts the programs send, by deliverable (the first folder of their path): every .sql
// file of the sources except build trees, third_party/, the embedded database's own schema
// (sampledb/schema, SQLite's dialect), the install scripts for the server (sql/server) and
// the texts of tests (in a tests/ folder), which run on tables their tests make.
QMap<QString, QStringList> textsByDeliverable() {
    QMap<QString, QStringList> out;
    const QDir root(kRoot);
    QDirIterator it(kRoot, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relative = root.relativeFilePath(file);
        const QString top = relative.section(QLatin1Char('/'), 0, 0);
        if (top == QLatin1String("third_party") || top == QLatin1String("sql") ||
            relative.startsWith(QLatin1String("sampledb/schema/")) ||
            relative.split(QLatin1Char('/')).contains(QLatin1String("tests")))
            continue;
        // A build tree inside the sources.
        bool inBuild = false;
        for (QDir d = QFileInfo(file).dir(); d != root && !d.isRoot(); d.cdUp())
            if (d.exists(QStringLiteral("CMakeCache.txt")))
                inBuild = true;
        if (!inBuild)
            out[top] << relative;
    }
    for (QStringList& files : out)
        files.sort();
    return out;
}

QString readText(const QString& relative) {
    QFile f(QDir(kRoot).filePath(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Runs one text statement by statement, every parameter null; returns the failing
// statement's number and message, or nothing.
QString runText(const QSqlDatabase& c, const QString& text) {
    const QStringList statements = db::Batch::split(text);
    QVariantMap parameters;
    for (const QString& s : statements)
        for (const QString& name : db::parameterNames(s))
            parameters.insert(name, QVariant());
    for (int i = 0; i < statements.size(); ++i) {
        QString failure;
        try {
            // Each statement must be one the layer can send (a temporary table's statement
            // without parameters), then prepare.
            db::sendingOf(statements[i]);
            QSqlQuery q = db::prepare(c, statements[i], parameters);
            // A NOT NULL or unique constraint broken by the null values given here says nothing
            // of the text: the statement was prepared and ran.
            if (!q.lastQuery().isEmpty() && !q.exec() &&
                (q.lastError().nativeErrorCode().toInt() & 0xff) != SQLITE_CONSTRAINT)
                failure = q.lastError().databaseText();
        } catch (const db::DbError& e) {
            failure = e.message();
        }
        if (!failure.isEmpty())
            return QStringLiteral("statement %1: %2\n    %3")
                .arg(i + 1)
                .arg(failure, statements[i].simplified().left(160));
    }
    return QString();
}

// Runs texts one after the other and undoes what they did; the first failure, or nothing.
QString runUndone(const QSqlDatabase& c, const QStringList& texts) {
    QSqlQuery control(c);
    control.exec(QStringLiteral("SAVEPOINT sqltexts"));
    QString failure;
    for (const QString& text : texts)
        if (failure.isEmpty())
            failure = runText(c, text);
    control.exec(QStringLiteral("ROLLBACK TO sqltexts"));
    control.exec(QStringLiteral("RELEASE sqltexts"));
    return failure;
}

// The texts of one deliverable that fail on the connection, with their failure. A text that
// reads a working table another text makes (the result query, the batch, after the text that
// makes the tables) passes when it runs after one of the others.
QMap<QString, QString> failingTexts(const QSqlDatabase& c, const QStringList& files) {
    QMap<QString, QString> failures;
    for (const QString& file : files) {
        const QString text = readText(file);
        const QString alone = runUndone(c, {text});
        if (alone.isEmpty())
            continue;
        bool passes = false;
        if (alone.contains(QLatin1String("no such table")))
            for (const QString& other : files)
                if (other != file && runUndone(c, {readText(other), text}).isEmpty()) {
                    passes = true;
                    break;
                }
        if (!passes)
            failures.insert(file, alone);
    }
    return failures;
}

} // namespace

class TestTextsOnSqlite : public QObject {
    Q_OBJECT

private slots:
    void textsPrepareOnTheEmbeddedDatabase_data() {
        QTest::addColumn<QStringList>("files");
        const auto texts = textsByDeliverable();
        QVERIFY2(!texts.isEmpty(), qPrintable(kRoot));
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.value();
    }
    void textsPrepareOnTheEmbeddedDatabase() {
        QFETCH(QStringList, files);
        QTemporaryDir dir;
        sampledb::Options options;
        options.documents = 200;
        options.today = QDate(2026, 6, 30);
        sampledb::create(dir.path(), options);
        // The programs open buh as the default database, Vatbook MainDataBase: a text passes
        // when it runs on either.
        QMap<QString, QString> failures;
        for (const bool mainDataBase : {false, true}) {
            const QString name = QStringLiteral("sqltexts-%1").arg(mainDataBase);
            QMap<QString, QString> now;
            {
                const QSqlDatabase c = sampledb::open(dir.path(), name, mainDataBase);
                now = failingTexts(c, files);
            }
            db::closeConnection(name);
            if (!mainDataBase) {
                failures = now;
                continue;
            }
            for (auto it = failures.begin(); it != failures.end();)
                it = now.contains(it.key()) ? std::next(it) : failures.erase(it);
        }
        QStringList report;
        for (auto it = failures.cbegin(); it != failures.cend(); ++it)
            report << QStringLiteral("%1, %2").arg(it.key(), it.value());
        QVERIFY2(failures.isEmpty(), qPrintable(report.join(QLatin1Char('\n'))));
        qInfo("%lld texts prepared", qlonglong(files.size()));
    }

    // The check sees what it must: a text the embedded database cannot run fails it, at its
    // statement, and a text passes after the text that makes the table it reads.
    void refusesATextOnlyTheServerTakes() {
        QTemporaryDir dir;
        sampledb::create(dir.path());
        {
            const QSqlDatabase c = sampledb::open(dir.path(), QStringLiteral("sqltexts-refuse"));
            QVERIFY(runUndone(c, {QStringLiteral("CREATE TABLE #t (a int);\nSELECT a FROM #t;")})
                        .isEmpty());
            const QString failure =
                runUndone(c, {QStringLiteral("CREATE TABLE #u (a int);\nSELECT TOP 1 a FROM #u;")});
            QVERIFY2(failure.startsWith(QStringLiteral("statement 2:")), qPrintable(failure));
            // A value the check makes null may break a constraint of the table: not a failure of
            // the text.
            QVERIFY(runUndone(c, {QStringLiteral("CREATE TABLE #n (a int NOT NULL);\n"
                                                 "INSERT INTO #n (a) VALUES (:a);\n"
                                                 "SELECT a FROM #n;")})
                        .isEmpty());
            // What a failed or passed text did is undone.
            QVERIFY(runUndone(c, {QStringLiteral("CREATE TABLE #u (a int)")}).isEmpty());
            QVERIFY(!runUndone(c, {QStringLiteral("SELECT a FROM #t")}).isEmpty());
        }
        db::closeConnection(QStringLiteral("sqltexts-refuse"));
    }
};

QTEST_GUILESS_MAIN(TestTextsOnSqlite)
#include "test_texts_on_sqlite.moc"
