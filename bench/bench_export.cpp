// Benchmark of the export for the portal: a generated database with N agreeing goods documents
// and their invoices, all ticked, and the signed file of each in the incoming folder. Times the
// export as the window runs it, without forming the reconciliation again (the write-back of
// the ticks, the invoice list, the files, the one transaction of marks and postings, the
// protocol), and compares it with copying the same files to another folder and deleting them
// with plain file operations. Neither side forces the files onto the disk; what that costs per
// file is measured on its own.
//
//   bench_export [--invoices N] [--size BYTES] [--dir FOLDER] [--repeat N]
//                [--synced N]   (files of the measurement with syncing, 1000 by default)
#include "benchsupport.h"
#include "engine/reconciliationengine.h"
#include "files/fileoperations.h"
#include "portal/portalexport.h"
#include "portal/protocolfile.h"

#include "db/batch.h"
#include "db/database.h"
#include "invoice/invoicenumber.h"
#include "lib/sampledb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

using namespace quillon;

namespace {

using bench::fail;
using bench::say;

const QDate kToday(2026, 6, 30);
const QDate kDocDay(2026, 6, 10);
const QDate kPostingDay(2026, 6, 30); // an open month of the sample

// Runs one statement with positional values, prepared once, for each row.
void insertRows(const QSqlDatabase& c, const QString& sql, int rows,
                const std::function<QVariantList(int)>& values) {
    QSqlQuery q(c);
    if (!q.prepare(sql))
        fail(sql);
    for (int i = 1; i <= rows; ++i) {
        const QVariantList v = values(i);
        for (int k = 0; k < v.size(); ++k)
            q.bindValue(k, v[k]);
        if (!q.exec())
            fail(sql);
    }
}

// N goods documents of 100 + 20 VAT of partners 101..110 and their invoices at 20 %.
void fillBooks(const QSqlDatabase& c, int n) {
    QSqlQuery(c).exec(QStringLiteral("BEGIN"));
    const QString day = kDocDay.toString(Qt::ISODate);
    auto partner = [](int i) { return 101 + i % 10; };
    insertRows(c,
               "INSERT INTO tbTovOt (IdDoc, IdTovOt, IdTipDoc, IdPredprPar, NumDocTov, DateDoc, "
               "Tara1, TaraR1, sv) VALUES (?, 1, 9, ?, ?, ?, 0, 0, 0)",
               n, [&](int i) {
                   return QVariantList{i, partner(i), QString::number(i), day};
               });
    insertRows(c,
               "INSERT INTO tbSumTovOt (IdDoc, IdSchetSubschetDt, IdSchetSubschetKt, Summ) "
               "VALUES (?, 3, 8, 100), (?, 1, 8, 20)",
               n, [](int i) {
                   return QVariantList{i, i};
               });
    insertRows(c,
               "INSERT INTO MainDataBase.invoices (IdSender, CompilingYear, Number, DocumentType, "
               "IdRecipient, DateTransaction, TotalCost, TotalVat, TotalCostVat, sv) VALUES "
               "(?, 2026, ?, 1, 1, ?, 100, 20, 120, 0)",
               n, [&](int i) {
                   return QVariantList{partner(i), i, day};
               });
    insertRows(c,
               "INSERT INTO MainDataBase.history (IdSender, CompilingYear, Number, InvStatus) "
               "VALUES (?, 2026, ?, 1)",
               n, [&](int i) {
                   return QVariantList{partner(i), i};
               });
    insertRows(c,
               "INSERT INTO MainDataBase.Documents (IdSender, CompilingYear, Number, DocNumber, "
               "DocDate) VALUES (?, 2026, ?, ?, ?)",
               n, [&](int i) {
                   return QVariantList{partner(i), i, QString::number(i), day};
               });
    insertRows(c,
               "INSERT INTO MainDataBase.roster (IdSender, CompilingYear, Number, IdRateType, "
               "Rate, SummaVat) VALUES (?, 2026, ?, 1, 20, 20)",
               n, [&](int i) {
                   return QVariantList{partner(i), i};
               });
    QSqlQuery(c).exec(QStringLiteral("COMMIT"));
}

QStringList fileNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Files);
}

void writeFiles(const QString& folder, const QStringList& numbers, int size) {
    for (const QString& nsf : numbers) {
        QFile f(QDir(folder).filePath(invoice::fileName(nsf)));
        if (!f.open(QIODevice::WriteOnly))
            fail(f.fileName());
        QByteArray bytes = "<signed invoice=\"" + nsf.toUtf8() + "\">";
        bytes += QByteArray(std::max(0, size - int(bytes.size()) - 9), 'x');
        f.write(bytes + "</signed>");
    }
}

// Moves every file of one folder to another by renaming (not timed: puts them back).
void renameAll(const QString& from, const QString& to) {
    for (const QString& name : fileNames(from))
        QFile::rename(QDir(from).filePath(name), QDir(to).filePath(name));
}

// The plain way: copy each file to the target folder, then delete it.
qint64 plainCopyAndDelete(const QString& from, const QString& to) {
    const QStringList names = fileNames(from);
    QElapsedTimer t;
    t.start();
    for (const QString& name : names) {
        const QString source = QDir(from).filePath(name);
        if (!QFile::copy(source, QDir(to).filePath(name)))
            fail(source);
        QFile::remove(source);
    }
    return t.elapsed();
}

// The export's mover over the same files (at most `limit`): through a temporary name, with or
// without syncing.
qint64 moverCopyAndDelete(const QString& from, const QString& to, bool sync, int limit) {
    const QStringList names = fileNames(from).mid(0, limit);
    files::DiskFiles files(sync);
    QElapsedTimer t;
    t.start();
    for (const QString& name : names) {
        const QString source = QDir(from).filePath(name);
        QString error;
        if (!files.copy(source, QDir(to).filePath(name), error))
            fail(error);
        files.remove(source);
    }
    return t.elapsed();
}

struct Best {
    qint64 min = -1;
    void add(qint64 v) { min = min < 0 ? v : std::min(min, v); }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int n = 10000;
    int size = 4096;
    int repeat = 1;
    int synced = 1000;
    QString base = QDir::tempPath() + QStringLiteral("/quillon-bench-export");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--invoices") && i + 1 < args.size())
            n = args[++i].toInt();
        else if (args[i] == QLatin1String("--size") && i + 1 < args.size())
            size = args[++i].toInt();
        else if (args[i] == QLatin1String("--dir") && i + 1 < args.size())
            base = args[++i];
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--synced") && i + 1 < args.size())
            synced = std::max(1, args[++i].toInt());
    }
    QDir(base).removeRecursively();
    const QString root = base + QStringLiteral("/db");
    sampledb::Options o;
    o.today = kToday;
    sampledb::create(root, o);
    QDir rootDir(root);
    for (const char* f : {"plain", "mover", "outgoing2"})
        rootDir.mkdir(QString::fromLatin1(f));
    const QString incoming = rootDir.filePath("incoming");
    const QString outgoing = rootDir.filePath("outgoing");
    const QString plain = rootDir.filePath("plain");
    const QString mover = rootDir.filePath("mover");
    const InvoiceFolders folders{incoming + "/", outgoing + "/", rootDir.filePath("sent") + "/"};

    QSqlDatabase c = sampledb::open(root, QStringLiteral("bench-export"));
    fillBooks(c, n);
    QStringList numbers;
    for (int i = 1; i <= n; ++i)
        numbers << invoice::nsf(QStringLiteral("29%1").arg(101 + i % 10, 7, 10, QLatin1Char('0')),
                                2026, i);
    writeFiles(incoming, numbers, size);
    QDir::setCurrent(base);

    auto engine = std::make_unique<ReconciliationEngine>(c);
    SelectionParameters p;
    p.firstDate = QDate(2026, 6, 1);
    p.secDate = kToday;

    say(QStringLiteral("invoices;file bytes;write-back ms;list ms;files ms;transaction ms;"
                       "protocol ms;export ms;plain copy+delete ms;ratio;postings"));
    Best writeBack, list, filesMs, transaction, protocol, total, plainMs, mover0, mover1;
    int postings = 0;
    for (int r = 0; r < repeat; ++r) {
        // A fresh reconciliation with every row ticked, the files back in the incoming folder.
        for (const char* sql :
             {"UPDATE tbTovOt SET sv = 0, NSF = NULL",
              "UPDATE MainDataBase..invoices SET sv = 0, DateSv = NULL, DateSpr = NULL",
              "DELETE FROM tbSpravka"})
            db::exec(c, QString::fromLatin1(sql));
        renameAll(outgoing, incoming);
        engine->form(p);
        QSqlQuery ticked = db::exec(c, "SELECT Id1 FROM #tbSver3 WHERE Ch = 1 AND NSF IS NOT NULL "
                                       "AND RasBezNDS IS NULL AND RasNDS IS NULL");
        QList<RowTick> ticks;
        while (ticked.next())
            ticks.append({ticked.value(0).toInt(), true});
        if (ticks.size() != n)
            fail(QStringLiteral("%1 ticked rows instead of %2").arg(ticks.size()).arg(n));

        // The plain copy and delete first, over the same files, and back (not timed). Each
        // timed part starts with nothing of the earlier parts left to write to the disk.
        ::sync();
        plainMs.add(plainCopyAndDelete(incoming, plain));
        renameAll(plain, incoming);
        ::sync();

        files::DiskFiles files(false);
        PortalExport run(ResultFilter::Matches, folders, files);
        QElapsedTimer t, step;
        t.start();
        step.start();
        run.writeBackTicks(c, ticks);
        writeBack.add(step.restart());
        const QStringList invoices = run.selectInvoices(c);
        list.add(step.restart());
        for (const QString& nsf : invoices)
            run.exportInvoice(c, nsf);
        filesMs.add(step.restart());
        run.markAndPost(c, kPostingDay, 933);
        transaction.add(step.restart());
        saveProtocol(run.protocol());
        protocol.add(step.restart());
        total.add(t.elapsed());
        if (run.counts().exported != n)
            fail(QStringLiteral("%1 exported instead of %2").arg(run.counts().exported).arg(n));
        postings = run.counts().postings;

        // The mover alone over some of the files, without and with forcing each onto the disk.
        synced = std::min(synced, n);
        renameAll(outgoing, incoming);
        ::sync();
        mover0.add(moverCopyAndDelete(incoming, mover, false, synced));
        renameAll(mover, incoming);
        ::sync();
        mover1.add(moverCopyAndDelete(incoming, mover, true, synced));
        renameAll(mover, outgoing);
        renameAll(incoming, outgoing);
    }
    say(QStringLiteral("%1;%2;%3;%4;%5;%6;%7;%8;%9;%10;%11")
            .arg(n)
            .arg(size)
            .arg(writeBack.min)
            .arg(list.min)
            .arg(filesMs.min)
            .arg(transaction.min)
            .arg(protocol.min)
            .arg(total.min)
            .arg(plainMs.min)
            .arg(plainMs.min > 0 ? double(total.min) / double(plainMs.min) : 0.0, 0, 'f', 2)
            .arg(postings));
    say(QStringLiteral(
            "  the mover alone over %1 files: %2 ms without syncing, %3 ms with; forcing a "
            "file onto the disk costs %4 ms per file")
            .arg(synced)
            .arg(mover0.min)
            .arg(mover1.min)
            .arg(double(mover1.min - mover0.min) / synced, 0, 'f', 3));
    engine.reset();
    c = QSqlDatabase();
    db::closeConnection(QStringLiteral("bench-export"));
    QDir(base).removeRecursively();
    return 0;
}
