// The data grid at the size of a large reconciliation: 200 000 rows of the result's fields.
// Prints the time of loading, of switching the filter and the sort in the model, of the
// footer sums, of the same switches through the widget, and of exporting to .xls/.xlsx.
// bench_grid [rows] [--no-export]
#include "grid/datagrid.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using grid::FieldType;
using grid::RowView;

// kFields and kTypes are parallel lists of 16 entries: entry i of kTypes is the type of field i.
// The value list that generate builds for each row follows the same order, so a field has to be
// added to all three in step.
const QStringList kFields{"Ch",        "NSF",       "NamePredpr",  "UNN",
                          "DateDoc",   "NumDoc",    "SumBezNDSsf", "SumNDSsf",
                          "SumSNDSsf", "SumBezNDS", "SumNDS",      "SumSNDS",
                          "RasBezNDS", "RasNDS",    "chColor",     "Seria"};
const QList<FieldType> kTypes{
    FieldType::Boolean, FieldType::Text,   FieldType::Text,    FieldType::Text,
    FieldType::Date,    FieldType::Text,   FieldType::Number,  FieldType::Number,
    FieldType::Number,  FieldType::Number, FieldType::Number,  FieldType::Number,
    FieldType::Number,  FieldType::Number, FieldType::Boolean, FieldType::Text};

// The generator is seeded with 42, so each run builds the same rows for a given count. The partner
// names come from 3000 draws, so many rows share a name. The second field ends in the row index
// padded to ten digits, which makes its text unique per row.
QList<QVariantList> generate(int count) {
    QRandomGenerator random(42);
    QStringList partners;
    for (int i = 0; i < 3000; ++i)
        partners << QStringLiteral("ООО \"Партнер %1\"").arg(random.bounded(1000000));
    QList<QVariantList> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Amounts are whole cents divided by 100, from 0.00 to 99999.99. vat is 20% rounded to
        // cents: net 123.45 gives round(2469.0) / 100 = 24.69.
        const double net = random.bounded(10000000) / 100.0;
        const double vat = std::round(net * 20.0) / 100.0;
        // About one row in five differs. Its book amount is net less up to 99.99, and RasBezNDS
        // holds net - book. Other rows leave RasBezNDS null. RasNDS is 1.5 in about one row in
        // fifty and null otherwise.
        const bool differs = random.bounded(5) == 0;
        const double book = differs ? net - random.bounded(10000) / 100.0 : net;
        rows << QVariantList{i % 2 == 0,
                             QStringLiteral("19%1-2026-%2")
                                 .arg(random.bounded(10000000), 7, 10, QLatin1Char('0'))
                                 .arg(i, 10, 10, QLatin1Char('0')),
                             partners.at(int(random.bounded(partners.size()))),
                             QString::number(190000000 + random.bounded(99999)),
                             QDate(2026, 1, 1).addDays(random.bounded(365)),
                             QString::number(random.bounded(100000)),
                             net,
                             vat,
                             net + vat,
                             book,
                             vat,
                             book + vat,
                             differs ? QVariant(net - book) : QVariant(),
                             random.bounded(50) == 0 ? QVariant(1.5) : QVariant(),
                             false,
                             "АА"};
    }
    return rows;
}

// Reads the VmRSS line of Linux's /proc/self/status: "VmRSS:   123456 kB" becomes "123456 kB"
// after the label is cut off, and its first word is 123456. The result is -1 when the file can't
// be opened or has no such line.
long rssKb() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Median of several runs of `step`, in milliseconds.
template <typename F> double median(int runs, F step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        step();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // For 5 runs, the sorted index 2 is the middle one. For an even count this takes the upper of
    // the two middle values rather than their mean.
    return times[times.size() / 2];
}

void print(const char* what, double ms) {
    // Names are left-aligned in 58 columns and times right-aligned in 9, so the lines of figures
    // form columns.
    std::printf("  %-58s %9.1f ms\n", what, ms);
}

} // namespace

int main(int argc, char* argv[]) {
    // The offscreen platform is used unless the caller chose one, so the shown widget still lays
    // out and paints without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // A first argument that is not a positive number falls back to 200000. So "bench_grid
    // --no-export" runs the full size without export.
    const int rows = args.size() > 1 && args.at(1).toInt() > 0 ? args.at(1).toInt() : 200000;
    const bool withExport = !args.contains("--no-export");

    std::printf("Data grid benchmark: %d rows, %lld fields\n", rows, qint64(kFields.size()));
    const long rssBefore = rssKb();
    const QList<QVariantList> data = generate(rows);

    grid::DataGrid table;
    QList<grid::GridColumn> columns;
    for (const QString& f : kFields) {
        grid::GridColumn c;
        c.field = f;
        c.title = f;
        c.sortable = true;
        // Gives 8 footer sums: the six Sum* fields and the two Ras* fields. These are the 8 fields
        // whose footer texts are timed below.
        if (f.startsWith("Sum") || f.startsWith("Ras"))
            c.footer = grid::FooterKind::Sum;
        columns << c;
    }
    table.setColumns(columns);
    // The grid is shown before the rows are loaded, so the load time includes the visible grid's
    // reaction to the new rows.
    table.resize(1200, 600);
    table.show();
    grid::GridModel* m = table.model();

    QElapsedTimer t;
    t.start();
    m->setFields(kFields, kTypes);
    m->setRows(data);
    print("load rows into the model (with a shown grid)", t.nsecsElapsed() / 1e6);
    const long rssLoaded = rssKb();

    const int ras = m->fieldIndex("RasBezNDS"), rasNds = m->fieldIndex("RasNDS");
    // The predicates capture the field indices by value, so each call reads the row by position. A
    // row whose RasBezNDS is 0.0 and whose RasNDS is null passes neither matches nor differences.
    const auto matches = [ras, rasNds](const RowView& r) {
        return r.isNull(ras) && r.isNull(rasNds);
    };
    const auto differences = [ras, rasNds](const RowView& r) {
        return (!r.isNull(ras) && r.number(ras) != 0) ||
               (!r.isNull(rasNds) && r.number(rasNds) != 0);
    };

    std::printf("Model (switches through the shown grid, median of 5):\n");
    print("filter \"matches\"", median(5, [&] { m->setFilter(matches); }));
    // Printed after the median so that the count can be checked against the generator's shares.
    // About 0.8 × 0.98 of the rows should pass "matches".
    std::printf("  %-58s %9d\n", "  rows shown", m->shownRowCount());
    print("filter \"differences\"", median(5, [&] { m->setFilter(differences); }));
    std::printf("  %-58s %9d\n", "  rows shown", m->shownRowCount());
    print("filter off", median(5, [&] { m->clearFilter(); }));

    const int partner = m->fieldIndex("NamePredpr"), date = m->fieldIndex("DateDoc"),
              amount = m->fieldIndex("SumSNDS"), nsf = m->fieldIndex("NSF");
    {
        // These two sorts are timed once each, before any repeated sort, so the first sort on each
        // text field is seen apart from the medians below.
        QElapsedTimer s;
        s.start();
        m->setSort({{partner, Qt::AscendingOrder}});
        print("sort by partner, first time (text ranks built)", s.nsecsElapsed() / 1e6);
        s.restart();
        m->setSort({{nsf, Qt::AscendingOrder}});
        print("sort by invoice number, first time (unique texts)", s.nsecsElapsed() / 1e6);
    }
    print("sort partner ASC, date DESC", median(5, [&] {
              m->setSort({{partner, Qt::AscendingOrder}, {date, Qt::DescendingOrder}});
          }));
    print("sort amount DESC", median(5, [&] { m->setSort({{amount, Qt::DescendingOrder}}); }));
    print("sort text \"NamePredpr ASC, DateDoc DESC, SumSNDS ASC\"",
          median(5, [&] { m->setSortText("NamePredpr ASC, DateDoc DESC, SumSNDS ASC"); }));
    print("sort off (fetched order)", median(5, [&] { m->setSort({}); }));
    // The sort is set outside any timing, so the next medians measure only the filter switch under
    // an active two-field sort.
    m->setSort({{partner, Qt::AscendingOrder}, {date, Qt::DescendingOrder}});
    print("filter \"differences\" under a two-field sort",
          median(5, [&] { m->setFilter(differences); }));
    // The counter gives each run a different name, so every run writes a changed value before
    // sorting by partner in the opposite direction.
    int edits = 0;
    print("edit one partner, then sort by partner again", median(5, [&] {
              m->setValue(0, partner, QStringLiteral("ООО \"Аист %1\"").arg(++edits));
              m->setSort({{partner, Qt::DescendingOrder}});
          }));
    // Each run switches the filter and then asks for the footer texts, so the figure includes the
    // filter switch itself.
    print("8 footer sums after a filter switch", median(5, [&] {
              m->setFilter(matches);
              for (const char* f : {"SumBezNDSsf", "SumNDSsf", "SumSNDSsf", "SumBezNDS", "SumNDS",
                                    "SumSNDS", "RasBezNDS", "RasNDS"})
                  table.footerText(f);
          }));
    // grab renders the whole widget into a pixmap, which forces a full paint even on the offscreen
    // platform.
    print("paint the grid once", median(5, [&] { table.grab(); }));
    print("find a number in the last row (no match before)", median(3, [&] {
              // The search starts from the first shown row. Its target is the text of the last
              // shown row's unique number field, so it passes almost every row before matching.
              table.setCurrentSourceRow(m->sourceRow(0));
              table.findText(m->displayText(m->sourceRow(m->shownRowCount() - 1), nsf));
          }));
    print("find a name that is nowhere (a full pass)", median(3, [&] {
              table.setCurrentSourceRow(m->sourceRow(0));
              table.findText(QStringLiteral("Несуществующий"));
          }));
    // Filter and sort are cleared so that the export covers all rows in their fetched order.
    m->clearFilter();
    m->setSort({});

    if (withExport) {
        // The temporary folder and the exported files in it are removed when dir leaves scope at
        // the end of this block.
        QTemporaryDir dir;
        std::printf("Export of %d rows:\n", m->shownRowCount());
        for (const char* name : {"grid.xls", "grid.xlsx"}) {
            const QString file = dir.filePath(name);
            QElapsedTimer e;
            e.start();
            table.exportToFile(file);
            const double ms = e.nsecsElapsed() / 1e6;
            // File size in MiB: bytes divided by 1048576.
            std::printf("  %-58s %9.1f ms  %6.1f MB\n", name, ms,
                        QFileInfo(file).size() / 1048576.0);
        }
    }
    std::printf("Memory: resident %.1f MB before the rows, %.1f MB with them loaded\n",
                rssBefore / 1024.0, rssLoaded / 1024.0);
    return 0;
}
