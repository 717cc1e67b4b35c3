// Benchmark of the reconciliation: generates sample databases of growing size, forms the
// reconciliation of their whole period and reads the result, and compares the time with one
// plain read of the rows the batch takes in. Prints the statements that took longest.
//
//   bench_engine [--sizes 10000,100000,1000000] [--dir FOLDER] [--keep] [--profile N]
//                [--explain MS]   (query plans of the statements slower than MS)
//                [--cache MB]     (page caches as quillon-cli sets them)
//                [--month]        (reconcile the last month only, not the whole year)
//                [--repeat N]     (N runs of each size; the best of them is printed)
//                [--notes-vat] [--zero-vat]  (the corrections from notes; zero VAT kept)
//
// With --history it measures instead what a long history costs one month: the last month of a
// database of --history-months months (36) against the last month of one of three months with
// the same documents a month (--history-documents, the three months' total: 100000), formed
// in turn, A B A B ..., --repeat times (5) after one run of each that is not counted. Prints the
// medians side by side, the ratio of each pair, and the statements that dominate, each with
// both times. Generating 1,200,000 documents takes minutes and about 5 GB (invoice files
// included): --keep keeps the databases for the next run.
#include "benchsupport.h"
#include "engine/reconciliationengine.h"
#include "engine/sqlitememory.h"

#include "db/batch.h"
#include "db/database.h"
#include "db/rowreader.h"
#include "lib/sampledb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

namespace {

using bench::say;

// Processor time of this process in whole milliseconds: the figure for "one core".
qint64 cpuMs() {
    return qint64(bench::processCpuMs());
}

// Reads every row and column of the tables the batch takes its input from, the quickest way
// a client can fetch them: the floor below which no reconciliation can go.
qint64 plainRead(const QSqlDatabase& c, qint64* rowsRead) {
    static const QStringList tables = {"tbTovOt",
                                       "tbSumTovOt",
                                       "tbSpravka",
                                       "MainDataBase..invoices",
                                       "MainDataBase..Documents",
                                       "MainDataBase..history",
                                       "MainDataBase..roster"};
    QElapsedTimer t;
    t.start();
    qint64 rows = 0;
    for (const QString& table : tables) {
        db::RowReader reader(c, QStringLiteral("SELECT * FROM %1").arg(table));
        const int columns = int(reader.columns().size());
        while (reader.next()) {
            for (int i = 0; i < columns; ++i)
                reader.cell(i).toVariant();
            ++rows;
        }
    }
    *rowsRead = rows;
    return t.elapsed();
}

// The first line of a statement's own comment, else its first line of code.
QString caption(const QString& statement) {
    for (const QString& l : statement.split(QLatin1Char('\n'))) {
        const QString t = l.trimmed();
        if (t.startsWith(QLatin1String("--")) && !t.contains(QLatin1String("into :")))
            return t.mid(2).trimmed().left(70);
    }
    return db::Batch::firstLine(statement);
}

// The plan of a statement just run (its tables still exist), for finding slow steps.
void explain(const QSqlDatabase& c, const QString& statement, const QVariantMap& values) {
    QVariantMap bound;
    for (const QString& name : db::parameterNames(statement))
        bound.insert(name, values.value(name));
    say(QStringLiteral("---- %1").arg(caption(statement)));
    try {
        QSqlQuery q = db::exec(c, QStringLiteral("EXPLAIN QUERY PLAN ") + statement, bound);
        while (q.next())
            say(QStringLiteral("     %1 %2 %3")
                    .arg(q.value(0).toString(), q.value(1).toString(), q.value(3).toString()));
    } catch (const std::exception& e) {
        say(QStringLiteral("     (no plan: %1)").arg(QString::fromUtf8(e.what())));
    }
}

// One formation of the reconciliation and the reading of its result: wall and processor
// times, the processor time of each statement, the rows read.
struct Formed {
    qint64 batchMs = 0, resultMs = 0, cpuMs = 0, rows = 0;
    QMap<int, qint64> stepCpu; // statement index -> processor ms
};

Formed formAndRead(quillon::ReconciliationEngine& engine, const quillon::SelectionParameters& p,
                   const std::function<void(int, qint64)>& statementDone = {}) {
    Formed f;
    QElapsedTimer total;
    total.start();
    const qint64 cpu0 = cpuMs();
    qint64 stepCpu = cpu0;
    // The window's formation: the working tables made again, then the selection.
    engine.form(p, [&](int done, int) {
        // Each statement's processor time, so that other programs do not blur the list.
        const qint64 now = cpuMs();
        if (done == 0) {
            stepCpu = now; // the selection starts: the tables are made
            return;
        }
        const qint64 ms = now - stepCpu;
        stepCpu = now;
        f.stepCpu[done - 1] = ms;
        if (statementDone)
            statementDone(done - 1, ms);
    });
    f.batchMs = total.elapsed();
    QElapsedTimer fetch;
    fetch.start();
    engine.readResult(quillon::ResultFilter::All, [&](const QVariantList&) { ++f.rows; });
    f.resultMs = fetch.elapsed();
    f.cpuMs = cpuMs() - cpu0;
    return f;
}

// The least of several measurements, and all of them.
struct Best {
    qint64 min = 0;
    QStringList all;
    void add(qint64 v) {
        min = all.isEmpty() ? v : std::min(min, v);
        all << QString::number(v);
    }
};

// One month of a long history against one month of three, the same documents a month.
struct HistoryOptions {
    QString base;
    int documents = 100000; // of the three months
    int months = 36;
    int repeat = 5;
    int profile = 8;
    int cacheMb = 0;
    bool keep = false;
    bool notesVat = false, zeroVat = false;
};

int historyFigure(const HistoryOptions& h, const QDate& today) {
    struct Side {
        QString label, dir, name;
        int documents = 0, months = 0;
        QSqlDatabase c;
        std::unique_ptr<quillon::ReconciliationEngine> engine;
        QList<qint64> cpu, wall;
        QMap<int, QList<qint64>> steps;
        qint64 rows = 0;
    };
    Side sides[2];
    sides[0].months = 3;
    sides[0].documents = h.documents;
    sides[1].months = h.months;
    sides[1].documents = int(qint64(h.documents) * h.months / 3);
    quillon::SelectionParameters p;
    p.inclNds = h.notesVat;
    p.ndsZero = h.zeroVat;
    p.firstDate = QDate(today.year(), today.month(), 1);
    p.secDate = today;
    say(QStringLiteral("one month (%1 to %2) of a history of %3 months against one of 3 months,"
                       " the same documents a month")
            .arg(p.firstDate.toString(Qt::ISODate), p.secDate.toString(Qt::ISODate))
            .arg(h.months));
    for (int i = 0; i < 2; ++i) {
        Side& s = sides[i];
        s.label = QStringLiteral("%1 months").arg(s.months);
        s.dir = QStringLiteral("%1-history-%2-%3").arg(h.base).arg(s.months).arg(s.documents);
        s.name = QStringLiteral("history-%1").arg(i);
        bench::ensureSample(s.dir, s.documents, today, s.months);
        s.c = sampledb::open(s.dir, s.name);
        if (h.cacheMb > 0)
            quillon::limitSqliteMemory(s.c, h.cacheMb);
        s.engine = std::make_unique<quillon::ReconciliationEngine>(s.c);
    }
    say(QStringLiteral("database;documents;months;goods documents;goods documents of the month;"
                       "invoices;invoices of the month"));
    for (const Side& s : sides) {
        // All rows of a table, and those dated in the month.
        auto count = [&](const QString& table, const QString& date) {
            QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
            QVariantMap month;
            if (!date.isEmpty()) {
                sql += QStringLiteral(" WHERE %1 BETWEEN :a AND :b").arg(date);
                month = {{QStringLiteral("a"), p.firstDate}, {QStringLiteral("b"), p.secDate}};
            }
            QSqlQuery q = db::exec(s.c, sql, month);
            return q.next() ? q.value(0).toLongLong() : 0;
        };
        const QString goods = QStringLiteral("tbTovOt");
        const QString invoices = QStringLiteral("MainDataBase..invoices");
        say(QStringLiteral("%1;%2;%3;%4;%5;%6;%7")
                .arg(s.label)
                .arg(s.documents)
                .arg(s.months)
                .arg(count(goods, QString()))
                .arg(count(goods, QStringLiteral("DateDoc")))
                .arg(count(invoices, QString()))
                .arg(count(invoices, QStringLiteral("DateTransaction"))));
    }
    // The first run of each repairs what earlier reconciliations left and fills the caches.
    for (Side& s : sides)
        formAndRead(*s.engine, p);
    QList<double> ratios;
    for (int r = 0; r < h.repeat; ++r) {
        qint64 cpu[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            Side& s = sides[i];
            const Formed f = formAndRead(*s.engine, p);
            s.cpu << f.cpuMs;
            s.wall << f.batchMs + f.resultMs;
            s.rows = f.rows;
            for (auto it = f.stepCpu.cbegin(); it != f.stepCpu.cend(); ++it)
                s.steps[it.key()] << it.value();
            cpu[i] = f.cpuMs;
        }
        ratios << (cpu[0] > 0 ? double(cpu[1]) / double(cpu[0]) : 0);
    }
    say(QStringLiteral("database;result rows;batch+result cpu ms (median);wall ms (median);"
                       "cpu ms of each run"));
    for (const Side& s : sides) {
        QStringList all;
        for (qint64 v : s.cpu)
            all << QString::number(v);
        say(QStringLiteral("%1;%2;%3;%4;%5")
                .arg(s.label)
                .arg(s.rows)
                .arg(bench::median(s.cpu))
                .arg(bench::median(s.wall))
                .arg(all.join(QLatin1Char(' '))));
    }
    QStringList each;
    for (double r : ratios)
        each << QString::number(r, 'f', 2);
    say(QStringLiteral("ratio %1 months / 3 months, processor time, pair by pair: median %2"
                       " (min %3, max %4; %5)")
            .arg(h.months)
            .arg(bench::median(ratios), 0, 'f', 2)
            .arg(*std::min_element(ratios.cbegin(), ratios.cend()), 0, 'f', 2)
            .arg(*std::max_element(ratios.cbegin(), ratios.cend()), 0, 'f', 2)
            .arg(each.join(QLatin1Char(' '))));
    // The statements that cost most on the long history, with their cost on the short one.
    const QStringList statements =
        quillon::ReconciliationEngine::batch(QStringLiteral("qSFVib")).statements();
    QList<QPair<qint64, int>> slowest;
    for (auto it = sides[1].steps.cbegin(); it != sides[1].steps.cend(); ++it)
        slowest << qMakePair(bench::median(it.value()), it.key());
    std::sort(slowest.begin(), slowest.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    say(QStringLiteral("statements by their median cpu ms: %1 months | 3 months").arg(h.months));
    for (int i = 0; i < std::min<int>(h.profile, int(slowest.size())); ++i)
        say(QStringLiteral("  %1 | %2 ms  #%3 %4")
                .arg(slowest[i].first, 6)
                .arg(bench::median(sides[0].steps.value(slowest[i].second)), 6)
                .arg(slowest[i].second + 1, 2)
                .arg(caption(statements.value(slowest[i].second))));
    for (Side& s : sides) {
        s.engine.reset();
        s.c = QSqlDatabase();
        db::closeConnection(s.name);
        if (!h.keep)
            QDir(s.dir).removeRecursively();
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<int> sizes = {10000, 100000};
    QString base = QDir::tempPath() + QStringLiteral("/quillon-bench");
    bool keep = false;
    int profile = 8;
    int explainOver = -1;
    int cacheMb = 0;
    bool lastMonth = false;
    int repeat = 1;
    bool history = false;
    HistoryOptions historyOptions;
    bool notesVat = false, zeroVat = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--sizes") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& s : args[++i].split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            base = args[++i];
        } else if (args[i] == QLatin1String("--keep")) {
            keep = true;
        } else if (args[i] == QLatin1String("--cache") && i + 1 < args.size()) {
            cacheMb = args[++i].toInt();
        } else if (args[i] == QLatin1String("--explain") && i + 1 < args.size()) {
            explainOver = args[++i].toInt();
        } else if (args[i] == QLatin1String("--month")) {
            lastMonth = true;
        } else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size()) {
            repeat = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--profile") && i + 1 < args.size()) {
            profile = args[++i].toInt();
        } else if (args[i] == QLatin1String("--notes-vat")) {
            notesVat = true;
        } else if (args[i] == QLatin1String("--zero-vat")) {
            zeroVat = true;
        } else if (args[i] == QLatin1String("--history")) {
            history = true;
        } else if (args[i] == QLatin1String("--history-documents") && i + 1 < args.size()) {
            historyOptions.documents = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--history-months") && i + 1 < args.size()) {
            historyOptions.months = std::max(3, args[++i].toInt());
        }
    }

    const QDate today(2026, 6, 30);
    if (history) {
        historyOptions.base = base;
        historyOptions.repeat = repeat > 1 ? repeat : 5;
        historyOptions.profile = profile;
        historyOptions.cacheMb = cacheMb;
        historyOptions.keep = keep;
        historyOptions.notesVat = notesVat;
        historyOptions.zeroVat = zeroVat;
        return historyFigure(historyOptions, today);
    }
    say(QStringLiteral("size;goods documents;invoices;batch ms;result ms;result rows;"
                       "plain read ms;plain read rows;ratio;batch+result cpu ms;plain read cpu ms;"
                       "cpu ratio"));
    double previous = 0;
    for (int size : sizes) {
        const QString dir = QStringLiteral("%1-%2").arg(base).arg(size);
        bench::ensureSample(dir, size, today);
        const QString name = QStringLiteral("bench-%1").arg(size);
        QSqlDatabase c = sampledb::open(dir, name);
        if (cacheMb > 0)
            quillon::limitSqliteMemory(c, cacheMb);
        auto count = [&](const QString& sql) {
            QSqlQuery q = db::exec(c, sql);
            return q.next() ? q.value(0).toLongLong() : 0;
        };
        const qint64 goodsDocs = count("SELECT COUNT(*) FROM tbTovOt");
        const qint64 invoices = count("SELECT COUNT(*) FROM MainDataBase..invoices");

        // The plain read first, so that both find the files in the page cache alike.
        qint64 readRows = 0;
        plainRead(c, &readRows);
        Best readMs, readCpu;
        for (int r = 0; r < repeat; ++r) {
            const qint64 cpu0 = cpuMs();
            readMs.add(plainRead(c, &readRows));
            readCpu.add(cpuMs() - cpu0);
        }

        auto engine = std::make_unique<quillon::ReconciliationEngine>(c);
        quillon::SelectionParameters p;
        p.inclNds = notesVat;
        p.ndsZero = zeroVat;
        // The samples hold three months; a month's reconciliation must cost a month's work.
        p.firstDate = lastMonth ? QDate(today.year(), today.month(), 1) : today.addYears(-1);
        p.secDate = today;
        const QStringList statements =
            quillon::ReconciliationEngine::batch(QStringLiteral("qSFVib")).statements();
        const QVariantMap values = p.toBatchParameters();
        // Each figure is the best of the runs: other programs on the machine only ever add.
        Best batchMs, resultMs, cpu;
        QMap<int, Best> spent;
        qint64 resultRows = 0;
        for (int r = 0; r < repeat; ++r) {
            const Formed f = formAndRead(*engine, p, [&](int statement, qint64 ms) {
                if (r == 0 && explainOver >= 0 && ms > explainOver)
                    explain(c, statements.value(statement), values);
            });
            for (auto it = f.stepCpu.cbegin(); it != f.stepCpu.cend(); ++it)
                spent[it.key()].add(it.value());
            batchMs.add(f.batchMs);
            resultMs.add(f.resultMs);
            resultRows = f.rows;
            cpu.add(f.cpuMs);
        }
        const double ratio =
            readMs.min > 0 ? double(batchMs.min + resultMs.min) / double(readMs.min) : 0;
        const double cpuRatio = readCpu.min > 0 ? double(cpu.min) / double(readCpu.min) : 0;
        say(QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9;%10;%11;%12")
                .arg(size)
                .arg(goodsDocs)
                .arg(invoices)
                .arg(batchMs.min)
                .arg(resultMs.min)
                .arg(resultRows)
                .arg(readMs.min)
                .arg(readRows)
                .arg(ratio, 0, 'f', 1)
                .arg(cpu.min)
                .arg(readCpu.min)
                .arg(cpuRatio, 0, 'f', 1));
        if (repeat > 1)
            say(QStringLiteral("  processor time of the %1 runs: %2 ms")
                    .arg(repeat)
                    .arg(cpu.all.join(QStringLiteral(", "))));
        if (previous > 0)
            say(QStringLiteral("  growth of the processor time against the previous size: %1x")
                    .arg(double(cpu.min) / previous, 0, 'f', 1));
        previous = double(cpu.min);
        QList<QPair<qint64, int>> slowest;
        for (auto it = spent.cbegin(); it != spent.cend(); ++it)
            slowest << qMakePair(it.value().min, it.key());
        std::sort(slowest.begin(), slowest.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (int i = 0; i < std::min<int>(profile, int(slowest.size())); ++i)
            say(QStringLiteral("  %1 ms  #%2 %3")
                    .arg(slowest[i].first, 6)
                    .arg(slowest[i].second + 1, 2)
                    .arg(caption(statements.value(slowest[i].second))));
        engine.reset();
        c = QSqlDatabase();
        db::closeConnection(name);
        if (!keep)
            QDir(dir).removeRecursively();
    }
    return 0;
}
