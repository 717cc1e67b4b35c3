// Benchmark of the reconciliation window's formation against the engine alone, on one
// generated database and period. The window (offscreen) is timed from the press of
// "Формирование" to the end of its job with the grid filled and painted; the engine from the
// start of the batch to the end of reading the result. The two take turns, so that a
// machine whose speed drifts slows both alike; medians and their ratio are printed, and
// where the window's time goes. Processor time (of all the program's threads) is printed
// beside the time on the wall: other programs on the machine disturb it far less. The
// sample is generated into FOLDER-N the first time (seed 7, as the engine's benchmark).
//
//   bench_window [--documents 100000] [--dir FOLDER] [--keep] [--runs 5] [--month]
#include "benchsupport.h"
#include "engine/reconciliationengine.h"
#include "widgets/datepicker.h"
#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/ui/tfrmact1n.h"

#include "config/configfiles.h"
#include "db/database.h"
#include "grid/datagrid.h"
#include "lib/sampledb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

using namespace quillon;

namespace {

using bench::median;
using bench::processCpuMs;
using bench::say;
using bench::threadCpuMs;

// Figures of one run by name, in milliseconds, in the order they were first given.
struct Figures {
    QStringList order;
    std::map<QString, std::vector<double>> values;
    void add(const QString& name, double ms) {
        if (!values.count(name))
            order << name;
        values[name].push_back(ms);
    }
    double med(const QString& name) const {
        const auto it = values.find(name);
        return it == values.end() ? 0 : median(it->second);
    }
    QString all(const QString& name) const {
        QStringList list;
        const auto it = values.find(name);
        if (it != values.end())
            for (double v : it->second)
                list << QString::number(v, 'f', 0);
        return list.join(QStringLiteral(", "));
    }
};

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The engine alone on a connection of its own: the batch, then the result read whole.
void runEngine(ReconciliationEngine& engine, const SelectionParameters& p, Figures& f, int* rows) {
    QElapsedTimer t;
    const double cpu0 = processCpuMs();
    t.start();
    engine.form(p);
    const double batch = msSince(t);
    const ResultSet result = engine.fetchResult();
    const double total = msSince(t);
    const double cpu = processCpuMs() - cpu0;
    *rows = int(result.rows.size());
    f.add(QStringLiteral("engine: batch"), batch);
    f.add(QStringLiteral("engine: reading the result"), total - batch);
    f.add(QStringLiteral("engine"), total);
    f.add(QStringLiteral("engine: processor time"), cpu);
}

// The window: the press, the job, and the grid filled and painted. The steps are told
// apart by what the window shows: the status text at the batch's end, the resets of the
// grid's model as the result is applied, the signal at the formation's end.
bool runWindow(TfrmAct1N& window, TSVDM& dataModule, Figures& f, int* rows) {
    grid::DataGrid* grid = window.SverkaDBGridEh;
    grid::GridModel* model = grid->model();
    QElapsedTimer t;
    double cpu0 = 0;
    double batchDone = -1, finished = -1, batchCpu = -1;
    std::vector<std::pair<double, double>> resets; // begin, end (the grid's reaction included)
    QList<QMetaObject::Connection> watch;
    watch << QObject::connect(window.BottomStatusBar, &QStatusBar::messageChanged,
                              [&](const QString& text) {
                                  if (text == TCompareThread::doneText() && batchDone < 0) {
                                      batchDone = msSince(t);
                                      batchCpu = threadCpuMs() - cpu0;
                                  }
                              });
    watch << QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, [&] {
        resets.push_back({msSince(t), -1});
    });
    watch << QObject::connect(model, &QAbstractItemModel::modelReset, [&] {
        if (!resets.empty())
            resets.back().second = msSince(t);
    });
    QEventLoop loop;
    watch << QObject::connect(&window, &TfrmAct1N::FormationFinished, [&] {
        finished = msSince(t);
        loop.quit();
    });
    const double databaseCpu0 = dataModule.call([](DbSession&) { return threadCpuMs(); });
    cpu0 = threadCpuMs();
    const double processCpu0 = processCpuMs();
    t.start();
    window.FormBtn->click();
    if (window.jobRunning())
        loop.exec();
    // The job frees itself with its last hand-over.
    while (window.jobRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double jobGone = msSince(t);
    // The footer's sums, then what the user sees first: the grid drawn.
    for (const grid::GridColumn& c : grid->columns())
        if (c.footer == grid::FooterKind::Sum)
            grid->footerValue(c.field);
    const double summed = msSince(t);
    grid->grab();
    const double painted = msSince(t);
    const double processCpu = processCpuMs() - processCpu0;
    // What the window left to the database thread (the rows held before, freed there) ends
    // before the next turn, so that it does not slow the engine's.
    while (dataModule.isBusy())
        QThread::msleep(5);
    const double mainCpu = threadCpuMs() - cpu0;
    const double databaseCpu =
        dataModule.call([](DbSession&) { return threadCpuMs(); }) - databaseCpu0;
    for (const auto& c : watch)
        QObject::disconnect(c);
    *rows = model->shownRowCount();
    if (finished < 0 || batchDone < 0 || resets.empty())
        return false;

    f.add(QStringLiteral("window: press to the batch's end shown"), batchDone);
    f.add(QStringLiteral("window: processor time of the main thread meanwhile"), batchCpu);
    f.add(QStringLiteral("window: result read and handed over"), resets.front().first - batchDone);
    // Each reset of the grid's model with the grid's reaction to it (columns laid out again,
    // the current row placed).
    for (size_t i = 0; i < resets.size(); ++i)
        f.add(QStringLiteral("window: model reset %1 of %2").arg(i + 1).arg(resets.size()),
              resets[i].second - resets[i].first);
    for (size_t i = 1; i < resets.size(); ++i)
        f.add(QStringLiteral("window: between model resets"),
              resets[i].first - resets[i - 1].second);
    f.add(QStringLiteral("window: last reset to the formation's end"),
          finished - resets.back().second);
    f.add(QStringLiteral("window: formation's end to the job freed"), jobGone - finished);
    f.add(QStringLiteral("window: footer sums"), summed - jobGone);
    f.add(QStringLiteral("window: first paint of the grid"), painted - summed);
    f.add(QStringLiteral("window: press to the formation's end"), finished);
    f.add(QStringLiteral("window"), painted);
    f.add(QStringLiteral("window: processor time, all threads"), processCpu);
    f.add(QStringLiteral("window: processor time of the main thread"), mainCpu);
    f.add(QStringLiteral("window: processor time of the database thread (rows held before "
                         "freed there included)"),
          databaseCpu);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int documents = 100000;
    QString base = QDir::tempPath() + QStringLiteral("/quillon-bench-window");
    bool keep = false;
    bool lastMonth = false;
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--documents") && i + 1 < args.size())
            documents = args[++i].toInt();
        else if (args[i] == QLatin1String("--dir") && i + 1 < args.size())
            base = args[++i];
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
        else if (args[i] == QLatin1String("--month"))
            lastMonth = true;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
    }

    const QDate today(2026, 6, 30);
    const QString dir = QStringLiteral("%1-%2").arg(base).arg(documents);
    bench::ensureSample(dir, documents, today);
    qputenv(config::kConfigDirVariable, QDir(dir).absolutePath().toLocal8Bit());

    SelectionParameters p;
    p.firstDate = lastMonth ? QDate(today.year(), today.month(), 1) : today.addYears(-1);
    p.secDate = today;

    // The engine on a connection opened as the window opens its own.
    const QString name = QStringLiteral("bench-engine");
    int engineRows = 0, windowRows = 0;
    Figures f;
    {
        QSqlDatabase c = db::openFromConfig(QStringLiteral("BuhConnect.ini"), name);
        ReconciliationEngine engine(c);

        TSVDM dataModule;
        widgets::RecordingMessageBoxes boxes;
        auto window = std::make_unique<TfrmAct1N>(&dataModule, &boxes);
        window->resize(1280, 800);
        window->FirstPicker->setDate(p.firstDate);
        window->SecPicker->setDate(p.secDate);
        window->show();
        QCoreApplication::processEvents();

        // One of each first, not counted: the files into the page cache, the code warm.
        Figures warm;
        runEngine(engine, p, warm, &engineRows);
        if (!runWindow(*window, dataModule, warm, &windowRows)) {
            say(QStringLiteral("the window's formation did not end as expected"));
            return 1;
        }
        for (int r = 0; r < runs; ++r) {
            // Turns alternate which goes first.
            if (r % 2 == 0) {
                runEngine(engine, p, f, &engineRows);
                runWindow(*window, dataModule, f, &windowRows);
            } else {
                runWindow(*window, dataModule, f, &windowRows);
                runEngine(engine, p, f, &engineRows);
            }
        }
        for (const auto& box : boxes.boxes)
            say(QStringLiteral("message shown: %1").arg(box.text));
        window.reset();
        dataModule.shutdown(false);
    }
    db::closeConnection(name);

    say(QStringLiteral("documents;period;result rows (engine);grid rows (window);runs"));
    say(QStringLiteral("%1;%2..%3;%4;%5;%6")
            .arg(documents)
            .arg(p.firstDate.toString(Qt::ISODate), p.secDate.toString(Qt::ISODate))
            .arg(engineRows)
            .arg(windowRows)
            .arg(runs));
    say(QStringLiteral("median ms;figure;all runs ms"));
    for (const QString& n : f.order)
        say(QStringLiteral("%1;%2;%3").arg(f.med(n), 8, 'f', 1).arg(n, f.all(n)));
    // Each window run against the engine run of its own turn.
    auto ratio = [&f](const QString& what, const QString& window, const QString& engine) {
        std::vector<double> ratios;
        const auto& w = f.values[window];
        const auto& e = f.values[engine];
        for (size_t i = 0; i < std::min(w.size(), e.size()); ++i)
            ratios.push_back(w[i] / e[i]);
        say(QStringLiteral("ratio window/engine, %1: median of the pairs %2, of the medians %3")
                .arg(what)
                .arg(median(ratios), 0, 'f', 2)
                .arg(f.med(window) / f.med(engine), 0, 'f', 2));
    };
    ratio(QStringLiteral("time on the wall"), QStringLiteral("window"), QStringLiteral("engine"));
    ratio(QStringLiteral("processor time"), QStringLiteral("window: processor time, all threads"),
          QStringLiteral("engine: processor time"));
    if (!keep)
        QDir(dir).removeRecursively();
    return 0;
}
