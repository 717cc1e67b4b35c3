// Benchmark of the clean-up of leftovers: generates a sample database (100 000 documents by
// default), counts the leftovers it holds, and times the clean-up three times: on the sample as
// generated, once more with nothing left, and after more leftovers were made on this copy (every
// tenth invoice not yet reconciled put into status 5, so that goods documents and note lines
// are sought for it, and every second document marked by an export unmarked again). Prints the
// counts, the times and the statements that took longest.
//
//   bench_cleanup [--documents N] [--dir FOLDER] (the sample is made there and kept)
//                 [--cache MB]                   (page caches as quillon-cli sets them, 64)
#include "benchsupport.h"
#include "cleanup/trashcleanup.h"
#include "engine/sqlitememory.h"

#include "db/batch.h"
#include "db/database.h"
#include "db/sending.h"
#include "lib/sampledb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace quillon;

namespace {

using bench::fail;
using bench::say;

QVariant scalar(const QSqlDatabase& c, const QString& sql) {
    QSqlQuery q = db::exec(c, sql);
    return q.next() ? q.value(0) : QVariant();
}

// Invoices to the company, reconciled or in status 5, whose number stands on no document or
// note line: what the clean-up looks for a document for.
int leftovers(const QSqlDatabase& c) {
    return scalar(c, QStringLiteral(
                         "SELECT COUNT(*) FROM MainDataBase..invoices i "
                         "JOIN MainDataBase..tbPredpr sp ON sp.IdPredpr = i.IdSender "
                         "WHERE i.IdRecipient IN (1, 2) "
                         "AND (i.sv = 1 OR EXISTS (SELECT 1 FROM MainDataBase..history h "
                         "WHERE h.IdSender = i.IdSender AND h.CompilingYear = i.CompilingYear "
                         "AND h.Number = i.Number AND h.InvStatus = 5)) "
                         "AND CONCAT(sp.UNN, '-', i.CompilingYear, '-', "
                         "RIGHT(CONCAT('000000000', i.Number), 10)) NOT IN "
                         "(SELECT LEFT(NSF, 25) FROM tbTovOt WHERE NSF IS NOT NULL UNION "
                         "SELECT LEFT(NSF, 25) FROM tbSpravka WHERE NSF IS NOT NULL)"))
        .toInt();
}

// The statements of one clean-up by the time each took, told by the layer's sending observer.
struct StatementTimes {
    QList<std::pair<qint64, QString>> times;
    QElapsedTimer clock;
    QString running;

    void sent(const db::SentStatement& s) {
        stop();
        running = QStringLiteral("%1. ").arg(times.size() + 1) + db::Batch::firstLine(s.statement);
        clock.start();
    }
    void stop() {
        if (!running.isEmpty())
            times.append({clock.nsecsElapsed() / 1000, running});
        running.clear();
    }
};

void cleanUp(const QSqlDatabase& c, const QString& what) {
    StatementTimes statements;
    db::observeSending([&](const db::SentStatement& s) { statements.sent(s); });
    QElapsedTimer t;
    t.start();
    TrashCounts counts;
    try {
        counts = clearTrash(c);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
    const qint64 ms = t.elapsed();
    statements.stop();
    db::observeSending({});
    say(QStringLiteral("%1: %2 ms, goods documents %3, note lines %4")
            .arg(what)
            .arg(ms)
            .arg(counts.goods)
            .arg(counts.notes));
    std::sort(statements.times.begin(), statements.times.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < std::min<qsizetype>(4, statements.times.size()); ++i)
        say(QStringLiteral("    %1 ms  %2")
                .arg(double(statements.times[i].first) / 1000.0, 0, 'f', 1)
                .arg(statements.times[i].second));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int documents = 100000;
    int cacheMegabytes = 64;
    QString dir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--documents") && i + 1 < args.size())
            documents = args[++i].toInt();
        else if (args[i] == QLatin1String("--dir") && i + 1 < args.size())
            dir = args[++i];
        else if (args[i] == QLatin1String("--cache") && i + 1 < args.size())
            cacheMegabytes = args[++i].toInt();
        else
            fail(
                QStringLiteral("usage: bench_cleanup [--documents N] [--dir FOLDER] [--cache MB]"));
    }
    QTemporaryDir temporary;
    if (dir.isEmpty())
        dir = temporary.path();

    QElapsedTimer t;
    t.start();
    sampledb::Options options;
    options.documents = documents;
    options.seed = 7;
    options.today = QDate(2026, 6, 30);
    try {
        const sampledb::Summary s = sampledb::create(dir, options);
        say(QStringLiteral("sample: %1 goods documents, %2 note lines, %3 invoices (%4 ms)")
                .arg(s.goodsDocuments)
                .arg(s.noteLines)
                .arg(s.invoices)
                .arg(t.elapsed()));
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }

    {
        QSqlDatabase c = sampledb::open(dir, QStringLiteral("bench"));
        limitSqliteMemory(c, cacheMegabytes);
        say(QStringLiteral("leftover invoices as generated: %1").arg(leftovers(c)));
        cleanUp(c, QStringLiteral("clean-up as generated"));
        say(QStringLiteral("leftover invoices left: %1").arg(leftovers(c)));
        cleanUp(c, QStringLiteral("clean-up again"));

        // More leftovers on this copy: invoices settled elsewhere, documents whose mark is lost.
        db::exec(c,
                 QStringLiteral("UPDATE MainDataBase..history SET InvStatus = 5 "
                                "WHERE InvStatus IN (1, 2) AND Number % 10 = 0 AND EXISTS "
                                "(SELECT 1 FROM MainDataBase..invoices i WHERE i.IdSender = "
                                "history.IdSender AND i.CompilingYear = history.CompilingYear AND "
                                "i.Number = history.Number AND i.sv = 0)"));
        db::exec(c, QStringLiteral("UPDATE tbTovOt SET sv = 0, NSF = NULL "
                                   "WHERE sv = 1 AND LEN(NSF) = 25 AND IdDoc % 2 = 0"));
        say(QStringLiteral("leftover invoices made: %1").arg(leftovers(c)));
        cleanUp(c, QStringLiteral("clean-up of those"));
        say(QStringLiteral("leftover invoices left: %1").arg(leftovers(c)));
    }
    db::closeConnection(QStringLiteral("bench"));
    return 0;
}
