// A window with the reconciliation grid over a few thousand generated rows.
// grid_demo [--rows N] [--screenshot FILE.png] [--export FILE.xls|.xlsx]
#include "grid/datagrid.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds the fifteen grid columns in display order; each field named here is one of the fields
// main passes to setFields, and every amount column shares one width, a Sum footer and the same
// display format.
QList<grid::GridColumn> reconciliationColumns() {
    using grid::FooterKind;
    using grid::GridColumn;
    // Every amount column is sortable, 96 wide, summed in the footer and shown with "#,##0.00",
    // which numberPattern reads as grouping on and two decimals.
    auto amount = [](const QString& field, const QString& title) {
        GridColumn c = GridColumn::sorted(field, title, 96);
        c.footer = FooterKind::Sum;
        c.displayFormat = QStringLiteral("#,##0.00");
        return c;
    };
    // The check-box column is built field by field rather than with GridColumn::sorted, and made
    // editable so rows can be ticked; its title is only spaces, so the narrow header stays blank.
    GridColumn ch;
    ch.field = "Ch";
    ch.title = "  ";
    ch.width = 20;
    ch.checkBox = true;
    ch.readOnly = false;
    GridColumn nsf = GridColumn::sorted("NSF", "ЭСЧФ", 150);
    // This column's footer holds fixed text rather than a total, as a label for the row of sums.
    nsf.footer = FooterKind::Text;
    nsf.footerText = "  ИТОГО";
    GridColumn numDoc = GridColumn::sorted("NumDoc", "Номер док-та", 70);
    numDoc.alignment = Qt::AlignRight;
    // Editable marker check box: ticking it colours the whole row yellow through the setRowColor
    // callback in main, and the yellow, vertically written title matches that colour.
    GridColumn marker;
    marker.field = "chColor";
    marker.title = "Маркер";
    marker.width = 20;
    marker.checkBox = true;
    marker.readOnly = false;
    marker.titleColor = Qt::yellow;
    marker.titleAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    marker.verticalTitle = true;
    GridColumn seria = GridColumn::sorted("Seria", "Серия бух", 40);
    seria.alignment = Qt::AlignHCenter;
    // The amount titles share their text before '|' in threes.
    return {ch,
            nsf,
            GridColumn::sorted("NamePredpr", "Партнер", 270),
            GridColumn::sorted("DateDoc", "Дата док-та", 70),
            numDoc,
            amount("SumBezNDSsf", "Сумма по ЭСЧФ| Без НДС "),
            amount("SumNDSsf", "Сумма по ЭСЧФ|  НДС "),
            amount("SumSNDSsf", "Сумма по ЭСЧФ| Всего "),
            amount("SumBezNDS", "Сумма по бух.учету| Без НДС "),
            amount("SumNDS", "Сумма по бух.учету|  НДС "),
            amount("SumSNDS", "Сумма по бух.учету| Всего "),
            amount("RasBezNDS", "Расхождение| Без НДС "),
            amount("RasNDS", "Расхождение| НДС "),
            marker,
            seria};
}

// Makes count rows of sixteen values in the field order given to setFields. The fixed seed gives
// the same rows on every run, and a count of zero or below gives an empty list.
QList<QVariantList> generatedRows(int count) {
    static const QStringList partners{"ООО \"Ромашка\"",    "ОАО \"Минский тракторный завод\"",
                                      "ЧУП \"Белтехснаб\"", "ИП Иванов И.И.",
                                      "ЗАО \"Атлант\"",     "ООО \"Гомельстекло\"",
                                      "СООО \"Белвест\""};
    QRandomGenerator random(2026);
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i) {
        // Net amount in hundredths up to 49999.99, with one draw in twenty multiplied by 40 to
        // give a few large values; a draw of 1234567 gives 12345.67.
        const double net = random.bounded(5000000) / 100.0 * (random.bounded(20) == 0 ? 40 : 1);
        // A fifth of net, rounded to two decimals: 12345.67 gives round(246913.4) / 100 = 2469.13.
        const double vat = std::round(net * 20.0) / 100.0;
        // About one row in six gets a book amount lower by up to 999.99, so the difference value
        // is filled only on those rows and is null elsewhere.
        const bool differs = random.bounded(6) == 0;
        const double bookNet = differs ? net - random.bounded(100000) / 100.0 : net;
        const QVariant ras = differs ? QVariant(net - bookNet) : QVariant();
        // The first value ticks two rows out of three. The second value pads a random number to 7
        // digits and the row number to 10, so row index 0 ends in "0000000001". chColor is set on
        // rows 0, 17, 34 and so on.
        rows << QVariantList{i % 3 != 0,
                             QStringLiteral("19%1-2026-%2")
                                 .arg(random.bounded(1000000), 7, 10, QLatin1Char('0'))
                                 .arg(i + 1, 10, 10, QLatin1Char('0')),
                             partners.at(int(random.bounded(partners.size()))),
                             QDate(2026, 1, 1).addDays(random.bounded(28)),
                             QString::number(1000 + i),
                             net,
                             vat,
                             net + vat,
                             bookNet,
                             vat,
                             bookNet + vat,
                             ras,
                             QVariant(),
                             i % 17 == 0,
                             "АА",
                             "АА"};
    }
    return rows;
}

} // namespace

// Parses the options and fills one grid with generated rows. It then either exports and exits,
// schedules a picture and exits, or runs the window until it is closed.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    // A rows value that is not a number makes toInt() return 0, which leaves the grid empty.
    parser.addOption({"rows", "Number of rows.", "n", "3000"});
    parser.addOption({"screenshot", "Save a picture of the window and quit.", "file"});
    parser.addOption({"export", "Export the rows to a file and quit.", "file"});
    // Only read when --screenshot is also given.
    parser.addOption({"scroll", "Scroll to the right end before the picture."});
    parser.addHelpOption();
    parser.process(app);

    QWidget window;
    // The windows of the suite use an 8-point font; so does the picture.
    window.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    window.setWindowTitle(QStringLiteral("Сверка с ЭСЧФ — таблица"));
    auto* layout = new QVBoxLayout(&window);
    auto* table = new grid::DataGrid(&window);
    layout->addWidget(table);
    table->setColumns(reconciliationColumns());
    // Sixteen fields are matched to sixteen types by position; SeriaSf has no column of its own in
    // reconciliationColumns.
    table->model()->setFields(
        {"Ch", "NSF", "NamePredpr", "DateDoc", "NumDoc", "SumBezNDSsf", "SumNDSsf", "SumSNDSsf",
         "SumBezNDS", "SumNDS", "SumSNDS", "RasBezNDS", "RasNDS", "chColor", "Seria", "SeriaSf"},
        {grid::FieldType::Boolean, grid::FieldType::Text, grid::FieldType::Text,
         grid::FieldType::Date, grid::FieldType::Text, grid::FieldType::Number,
         grid::FieldType::Number, grid::FieldType::Number, grid::FieldType::Number,
         grid::FieldType::Number, grid::FieldType::Number, grid::FieldType::Number,
         grid::FieldType::Number, grid::FieldType::Boolean, grid::FieldType::Text,
         grid::FieldType::Text});
    table->model()->setRows(generatedRows(parser.value("rows").toInt()));
    table->model()->setValue(5, table->model()->fieldIndex("NSF"), QVariant()); // no invoice
    // Four columns stay fixed at the left while the rest scroll; FooterBar draws their footer
    // cells over the scrolling ones.
    table->setFrozenColumns(4);
    table->setSearchPanelVisible(true);
    const int marker = table->model()->fieldIndex("chColor");
    // marker is captured by value, so the field index is looked up once and not per row. Unmarked
    // rows get an invalid QColor, which gives them no colour of their own.
    table->setRowColor([marker](const grid::RowView& row) {
        return row.isTrue(marker) ? QColor(Qt::yellow) : QColor();
    });
    // When the sort marks change, the current record is remembered by source row. The model is
    // then re-sorted and the same record made current again, even though its view row has moved.
    QObject::connect(table, &grid::DataGrid::sortMarkingChanged, table, [table] {
        const int current = table->currentSourceRow();
        table->model()->setSort(table->sortKeys());
        table->setCurrentSourceRow(current);
    });
    table->setSortMarkers({{"NamePredpr", Qt::AscendingOrder}, {"DateDoc", Qt::DescendingOrder}});
    // This explicit sort sets the initial order whether or not setSortMarkers itself emits
    // sortMarkingChanged.
    table->model()->setSort(table->sortKeys());
    window.resize(1256, 641);
    window.show();
    // Made current after show(), on source row 0, whichever view row it sorted into.
    table->setCurrentSourceRow(0);

    // Export runs before the event loop starts and returns at once, so the window is never
    // painted.
    if (parser.isSet("export")) {
        table->exportToFile(parser.value("export"));
        return 0;
    }
    if (parser.isSet("screenshot")) {
        const QString file = parser.value("screenshot");
        // Both timers start counting now and fire once app.exec() runs. The 100 ms scroll lands
        // before the 300 ms grab, so the picture shows the right end.
        if (parser.isSet("scroll"))
            QTimer::singleShot(100, table, [table] {
                table->view()->horizontalScrollBar()->setValue(
                    table->view()->horizontalScrollBar()->maximum());
            });
        // window is captured by reference, which holds because main returns only after exec();
        // file is captured by value. Quitting after the grab ends exec().
        QTimer::singleShot(300, &window, [&window, file] {
            window.grab().save(file);
            QApplication::quit();
        });
    }
    // Without --export or --screenshot, the window stays open until the user closes it.
    return app.exec();
}
