// Benchmark of the reconciliation: generates sample databases of growing size, forms the
// reconciliation of their whole period and reads the result, and compares the time with one
// plain read of the rows the batch takes in. Prints the statements that took longest.
//
//   bench_engine [--sizes 10000,100000,1000000] [--dir FOLDER] [--keep] [--profile N]
//                [--explain MS]   (query plans of the statements slower than MS)
//                [--cache MB]     (page caches as quillon-cli sets them)
//                [--month]        (reconcile the last month only, not the whole year)
//                [--repeat N]     (N runs of each size; the best of them is printed)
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
#include <memory>

namespace {

void say(const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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

// Processor time of this process in milliseconds: the figure for "one core", unaffected by
// other programs sharing the machine.
qint64 cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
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
        }
    }

    const QDate today(2026, 6, 30);
    say(QStringLiteral("size;goods documents;invoices;batch ms;result ms;result rows;"
                       "plain read ms;plain read rows;ratio;batch+result cpu ms;plain read cpu ms;"
                       "cpu ratio"));
    double previous = 0;
    for (int size : sizes) {
        const QString dir = QStringLiteral("%1-%2").arg(base).arg(size);
        if (!QDir(dir).exists(QString::fromLatin1(sampledb::kBuhFile))) {
            sampledb::Options o;
            o.documents = size;
            o.seed = 7;
            o.today = today;
            sampledb::create(dir, o);
        }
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
            QElapsedTimer total;
            total.start();
            const qint64 cpu0 = cpuMs();
            qint64 stepCpu = cpu0;
            // The window's formation: the working tables made again, then the selection.
            engine->form(p, [&](int done, int) {
                // Each statement's processor time, so that other programs do not blur the list.
                const qint64 now = cpuMs();
                if (done == 0) {
                    stepCpu = now; // the selection starts: the tables are made
                    return;
                }
                const qint64 ms = now - stepCpu;
                stepCpu = now;
                spent[done - 1].add(ms);
                if (r == 0 && explainOver >= 0 && ms > explainOver)
                    explain(c, statements.value(done - 1), values);
            });
            batchMs.add(total.elapsed());
            QElapsedTimer fetch;
            fetch.start();
            resultRows = 0;
            engine->readResult(quillon::ResultFilter::All,
                               [&](const QVariantList&) { ++resultRows; });
            resultMs.add(fetch.elapsed());
            cpu.add(cpuMs() - cpu0);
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
