// The reconciliation window driven as a user would, on a generated sample database.
#include "window/tests/sampledata.h"

#include "widgets/application.h"
#include "widgets/radiogroup.h"
#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/ui/tfrmact1n.h"

#include "config/configfiles.h"
#include "db/batch.h"
#include "grid/datagrid.h"
#include "lib/sampledb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>

using namespace quillon;

namespace {

const int kFormTimeout = 120000;

const QStringList kSumFields = {"SumBezNDSsf", "SumNDSsf", "SumSNDSsf", "SumBezNDS",
                                "SumNDS",      "SumSNDS",  "RasBezNDS", "RasNDS"};

// One window on its own data module, over the configuration folder `dir`.
struct Session {
    explicit Session(const QString& dir) {
        qputenv(config::kConfigDirVariable, dir.toLocal8Bit());
        window = std::make_unique<TfrmAct1N>(&dataModule, &boxes);
        window->FirstPicker->setDate(SampleData::periodStart());
        window->SecPicker->setDate(SampleData::today());
        window->show();
    }

    // Presses "Формирование" and waits for the job to end.
    bool form() {
        QSignalSpy finished(window.get(), &TfrmAct1N::FormationFinished);
        QTest::mouseClick(window->FormBtn, Qt::LeftButton);
        if (!window->jobRunning())
            return false;
        if (!finished.wait(kFormTimeout))
            return false;
        // The job frees itself with its last hand-over.
        return QTest::qWaitFor([&] { return !window->jobRunning(); }, 5000);
    }

    // Rows and the eight sums of #tbSver3 under a condition, computed by the database.
    struct Totals {
        int rows = -1;
        QList<double> sums;
    };
    Totals totals(const QString& where) {
        QString sql = QStringLiteral("SELECT COUNT(*)");
        for (const QString& f : kSumFields)
            sql += QStringLiteral(", ROUND(IsNull(SUM(%1), 0), 2)").arg(f);
        sql += QStringLiteral(" FROM #tbSver3 WHERE ") + where;
        return dataModule.call([&](DbSession& s) {
            QSqlQuery q = db::exec(s.connection, sql);
            Totals t;
            if (q.next()) {
                t.rows = q.value(0).toInt();
                for (int i = 0; i < kSumFields.size(); ++i)
                    t.sums << q.value(i + 1).toDouble();
            }
            return t;
        });
    }

    grid::GridModel* model() const { return window->SverkaDBGridEh->model(); }

    TSVDM dataModule;
    widgets::RecordingMessageBoxes boxes;
    std::unique_ptr<TfrmAct1N> window;
};

bool sameMoney(double a, double b) {
    return std::llround(a * 100.0) == std::llround(b * 100.0);
}

} // namespace

class TestWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startReadsConfigurationAndLists();
    void startFailure_data();
    void startFailure();
    void layoutAtStart();
    void wrongPeriodRefused_data();
    void wrongPeriodRefused();
    void formationRunsInBackgroundAndFillsGrid();
    void windowRespondsWhileDatabaseThreadIsBusy();
    void chosenPartnerReachesTheBatch();
    void failingBatchReportsErrorInStatusBar();
    void formingTwiceReplacesResult();
    void filterShowsRowsAndSums_data();
    void filterShowsRowsAndSums();
    void filterSwitchingBackHidesTicks();
    void emptyResultSaysNoInformation();
    void markerPaintsRowYellow();
    void sortMarkingSortsAndKeepsCurrentRow();
    void enterMovesFocus_data();
    void enterMovesFocus();
    void modifiedEnterOnButtonsStartsFormation_data();
    void modifiedEnterOnButtonsStartsFormation();
    void closingDuringFormationEndsCleanly_data();
    void closingDuringFormationEndsCleanly();

private:
    std::unique_ptr<SampleData> sample_;
};

void TestWindow::initTestCase() {
    widgets::setUpApplication(QStringLiteral("Сверка ЭСЧФ"));
    sample_ = std::make_unique<SampleData>(400);
    QVERIFY2(sample_->isValid(), qPrintable(sample_->error()));
}

void TestWindow::startReadsConfigurationAndLists() {
    Session s(sample_->path());
    QVERIFY2(s.boxes.boxes.isEmpty(), qPrintable(s.boxes.texts().join('\n')));
    QCOMPARE(s.window->Path, config::readLine("RecV.ini", 1));
    QCOMPARE(s.window->Path3, config::readLine("RecV3.ini", 1));
    QCOMPARE(s.window->PathMove, config::readLine("Path.ini", 2));
    QVERIFY(!s.window->PathMove.isEmpty());
    QCOMPARE(s.window->IdVal, 933);
    QCOMPARE(s.window->CrT, false);
    QVERIFY(s.window->PredprComBox->count() > 5);
    QCOMPARE(s.window->PredprComBox->currentIndex(), -1);
    QVERIFY(s.window->partnerKey().isNull());
    QVERIFY(s.window->BottomStatusBar->font().bold());
    // Banks and the own company are no partners.
    QCOMPARE(s.window->PredprComBox->findText("ОАО \"Речной банк\""), -1);
    QCOMPARE(s.window->PredprComBox->findText("ООО \"Северный дом\""), -1);
    // An organisation without a payer could only give "Нет информации".
    QCOMPARE(s.window->PredprComBox->findText("ООО \"Вектор-М\""), -1);
    const int alfa = s.window->PredprComBox->findText("ООО \"Альфа-Трейд\"");
    QVERIFY(alfa >= 0);
    s.window->PredprComBox->setCurrentIndex(alfa);
    QCOMPARE(s.window->partnerKey().toInt(), 101);
}

void TestWindow::startFailure_data() {
    QTest::addColumn<QString>("missing");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("pathSet");
    QTest::newRow("BuhConnect.ini") << "BuhConnect.ini" << false << false;
    QTest::newRow("RecV3.ini") << "RecV3.ini" << true << true;
    QTest::newRow("database file") << "buh.sqlite" << false << false;
}

void TestWindow::startFailure() {
    QFETCH(QString, missing);
    QFETCH(bool, connected);
    QFETCH(bool, pathSet);
    QTemporaryDir dir;
    sample_->copy(dir);
    QVERIFY(QFile::remove(QDir(dir.path()).filePath(missing)));

    Session s(dir.path());
    // One box with the failure's own text, and the window still opens.
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Error);
    QCOMPARE(s.boxes.boxes[0].caption, QCoreApplication::applicationName());
    QVERIFY2(s.boxes.boxes[0].text.contains(missing), qPrintable(s.boxes.boxes[0].text));
    QVERIFY(s.window->isVisible());
    QCOMPARE(s.dataModule.call([](DbSession& d) { return d.isOpen(); }), connected);
    QCOMPARE(!s.window->Path.isEmpty(), pathSet);
    // The steps after the failure are skipped.
    QVERIFY(s.window->Path3.isEmpty());
    QVERIFY(s.window->PathMove.isEmpty());
    QCOMPARE(s.window->PredprComBox->count(), 0);
    QCOMPARE(s.window->IdVal, 0);
    QVERIFY(!s.window->BottomStatusBar->font().bold());
}

void TestWindow::layoutAtStart() {
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    QCOMPARE(w.windowTitle(), QString("Сверка с ЭСЧФ V2.1.1"));
    // The caption alone: no display name that Qt would append to it.
    QCOMPARE(QGuiApplication::applicationName(), QString("Сверка ЭСЧФ"));
    QCOMPARE(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
    QCOMPARE(w.FilterRG->itemIndex(), 0);
    QCOMPARE(w.SelectTypeRG->itemIndex(), 0);
    QVERIFY(!w.ZeroNDSChB->isChecked());
    QVERIFY(!w.DiffSprAndTovChB->isChecked());
    QVERIFY(w.RemoveTaraChB->isChecked());
    QVERIFY(w.SverkaDBGridEh->isColumnVisible("Ch"));
    QVERIFY(!w.SverkaDBGridEh->isColumnVisible("UNN"));
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), 4);
    QVERIFY(w.CheckItemsGB->isHidden());
    QVERIFY(w.CompleteSverkaBtn->isEnabled());
    QVERIFY(w.ShowProtokolBtn->isEnabled());
    QCOMPARE(w.SverkaDBGridEh->footerText("NSF"), QString("  ИТОГО"));
    QCOMPARE(w.TopPanel->height(), 88);
    QCOMPARE(w.BottomPanel->height(), 87);
    QCOMPARE(w.FormBtn->size(), QSize(146, 63));
    QCOMPARE(w.PredprComBox->width(), 385);
    QVERIFY(w.minimumWidth() >= 1250);
}

void TestWindow::wrongPeriodRefused_data() {
    QTest::addColumn<int>("endOffset");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("end one day before start") << -1 << false;
    QTest::newRow("equal dates") << 0 << true;
}

void TestWindow::wrongPeriodRefused() {
    QFETCH(int, endOffset);
    QFETCH(bool, accepted);
    Session s(sample_->path());
    const QDate start(2026, 2, 10);
    s.window->FirstPicker->setDate(start);
    s.window->SecPicker->setDate(start.addDays(endOffset));
    if (accepted) {
        QVERIFY(s.form());
        QVERIFY(s.window->CrT);
        QVERIFY(!s.boxes.texts().contains("Неверно заданы даты !"));
        return;
    }
    QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
    QVERIFY(!s.window->jobRunning());
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Warning);
    QCOMPARE(s.boxes.boxes[0].caption, QString("Предупреждение"));
    QCOMPARE(s.boxes.boxes[0].text, QString("Неверно заданы даты !"));
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(!s.window->CrT);
}

void TestWindow::formationRunsInBackgroundAndFillsGrid() {
    Session s(sample_->path());
    TfrmAct1N& w = *s.window;
    QSignalSpy finished(&w, &TfrmAct1N::FormationFinished);
    // The state of the window at each status text the job shows.
    struct Seen {
        QString text;
        bool marquee;
        bool locked;
    };
    QList<Seen> seen;
    connect(w.BottomStatusBar, &QStatusBar::messageChanged, this, [&](const QString& text) {
        seen.append({text, w.PBar1->maximum() == 0,
                     !w.TopPanel->isEnabled() && !w.BottomPanel->isEnabled() &&
                         !w.SverkaDBGridEh->isEnabled()});
    });
    QTest::mouseClick(w.FormBtn, Qt::LeftButton);
    // The handler returns at once with the window locked; the job runs meanwhile.
    QVERIFY(w.jobRunning());
    QVERIFY(!w.TopPanel->isEnabled());
    QVERIFY(!w.BottomPanel->isEnabled());
    QVERIFY(!w.SverkaDBGridEh->isEnabled());
    QVERIFY(finished.wait(kFormTimeout));
    QTRY_VERIFY(!w.jobRunning());

    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].text, QString("Идет выборка информации ..."));
    QCOMPARE(seen[1].text, QString("Выборка завершена"));
    for (const Seen& s : seen) {
        QVERIFY2(s.marquee, qPrintable(s.text));
        QVERIFY2(s.locked, qPrintable(s.text));
    }
    QVERIFY(w.TopPanel->isEnabled());
    QVERIFY(w.BottomPanel->isEnabled());
    QVERIFY(w.SverkaDBGridEh->isEnabled());
    QVERIFY(w.PBar1->maximum() > 0);
    QCOMPARE(w.PBar1->value(), 0);
    QCOMPARE(w.BottomStatusBar->currentMessage(), QString("Выборка завершена"));
    QVERIFY(w.CrT);
    QVERIFY2(s.boxes.boxes.isEmpty(), qPrintable(s.boxes.texts().join('\n')));

    const Session::Totals all = s.totals("1 = 1");
    QVERIFY(all.rows > 50);
    QCOMPARE(s.model()->shownRowCount(), all.rows);
    QCOMPARE(s.model()->sourceRowCount(), all.rows);
    // No row is highlighted after a formation.
    const int marker = s.model()->fieldIndex("chColor");
    for (int r = 0; r < s.model()->sourceRowCount(); ++r)
        QVERIFY(!s.model()->value(r, marker).toBool());
}

void TestWindow::windowRespondsWhileDatabaseThreadIsBusy() {
    Session s(sample_->path());
    // The database thread is held up, as by a long statement.
    QSemaphore gate;
    s.dataModule.post([&gate](DbSession&) { gate.acquire(); });
    // A safety valve, so that a window waiting for the database fails instead of hanging.
    QTimer valve;
    valve.setSingleShot(true);
    connect(&valve, &QTimer::timeout, this, [&gate] { gate.release(); });
    valve.start(3000);
    QElapsedTimer clock;
    clock.start();
    QSignalSpy finished(s.window.get(), &TfrmAct1N::FormationFinished);
    QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
    QVERIFY(clock.elapsed() < 1000);
    QVERIFY(s.window->jobRunning());
    // The main thread goes on handling events and painting.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);
    QTest::qWait(300);
    QVERIFY(ticks >= 10);
    QVERIFY(!s.window->grab().isNull());
    QVERIFY(s.window->jobRunning());
    QCOMPARE(finished.count(), 0);
    valve.stop();
    gate.release();
    QVERIFY(finished.wait(kFormTimeout));
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

void TestWindow::chosenPartnerReachesTheBatch() {
    Session s(sample_->path());
    QVERIFY(s.form());
    const int everyone = s.model()->sourceRowCount();
    const int alfaRows = s.totals("IsNull(IdPlat, IdPlatsf) = 101").rows;
    QVERIFY(alfaRows > 0);
    QVERIFY(alfaRows < everyone);

    const int alfa = s.window->PredprComBox->findText("ООО \"Альфа-Трейд\"");
    QVERIFY(alfa >= 0);
    s.window->PredprComBox->setCurrentIndex(alfa);
    QVERIFY(s.form());
    QCOMPARE(s.totals("IsNull(IdPlat, IdPlatsf) <> 101").rows, 0);
    QCOMPARE(s.model()->sourceRowCount(), s.totals("1 = 1").rows);
    QVERIFY(s.model()->sourceRowCount() > 0);
}

void TestWindow::failingBatchReportsErrorInStatusBar() {
    QTemporaryDir dir;
    sample_->copy(dir);
    {
        // The pair directory the batch joins to goes missing.
        QSqlDatabase raw = sampledb::open(dir.path(), "damage");
        db::exec(raw, "DROP TABLE tbSFSverka");
        raw.close();
    }
    QSqlDatabase::removeDatabase("damage");

    Session s(dir.path());
    QVERIFY(s.boxes.boxes.isEmpty());
    // A box that stays open a while: the hand-overs after it wait their turn.
    s.boxes.whileOpen = [] { QTest::qWait(100); };
    // The log learns where the batch failed; the user sees the server's message alone.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^Ошибка при формировании выборки: qSFVib, "
                                            "оператор \\d+ \\(.+\\): .*tbSFSverka"));
    QVERIFY(s.form());

    QVERIFY(s.boxes.boxes.size() >= 1);
    const widgets::RecordingMessageBoxes::Box error = s.boxes.boxes[0];
    QCOMPARE(error.kind, widgets::MessageBoxes::Kind::Error);
    QVERIFY2(error.text.startsWith("Ошибка при формировании выборки: "), qPrintable(error.text));
    QVERIFY2(error.text.contains("tbSFSverka"), qPrintable(error.text));
    QVERIFY2(!error.text.contains("qSFVib"), qPrintable(error.text));
    QCOMPARE(error.caption, QString("Ошибка"));
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), error.text);
    QCOMPARE(s.boxes.maxDepth, 1);
    // The tables were made, so the result of the broken batch is shown: here nothing.
    QVERIFY(s.window->CrT);
    QCOMPARE(s.boxes.boxes.size(), 2);
    QCOMPARE(s.boxes.boxes[1].text, QString("Нет информации"));
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(s.window->SverkaDBGridEh->isEnabled());
    QVERIFY(s.window->PBar1->maximum() > 0);
}

void TestWindow::formingTwiceReplacesResult() {
    Session s(sample_->path());
    QVERIFY(s.form());
    const int first = s.model()->sourceRowCount();
    QVERIFY(first > 0);
    // A highlight made in the grid is not written back and goes with the old result.
    const int marker = s.model()->fieldIndex("chColor");
    s.model()->setValue(0, marker, true);

    // A narrower second period replaces the whole result.
    s.window->FirstPicker->setDate(QDate(2026, 3, 1));
    QVERIFY(s.form());
    const Session::Totals all = s.totals("1 = 1");
    QCOMPARE(s.model()->sourceRowCount(), all.rows);
    QVERIFY(all.rows < first);
    for (int r = 0; r < s.model()->sourceRowCount(); ++r)
        QVERIFY(!s.model()->value(r, marker).toBool());
    const Session::Totals old = s.totals("DateDoc < '2026-03-01' AND DateDocsf IS NULL");
    QCOMPARE(old.rows, 0);
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

void TestWindow::filterShowsRowsAndSums_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("condition");
    QTest::newRow("все документы") << 0 << "1 = 1";
    QTest::newRow("совпадения") << 1 << "RasBezNDS IS NULL AND RasNDS IS NULL";
    QTest::newRow("расхождения") << 2 << "(IsNull(RasBezNDS, 0) <> 0 OR IsNull(RasNDS, 0) <> 0)";
}

void TestWindow::filterShowsRowsAndSums() {
    QFETCH(int, item);
    QFETCH(QString, condition);
    Session s(sample_->path());
    QVERIFY(s.form());
    TfrmAct1N& w = *s.window;
    QTest::mouseClick(w.FilterRG->button(item), Qt::LeftButton);
    QCOMPARE(w.FilterRG->itemIndex(), item);

    const Session::Totals expected = s.totals(condition);
    QVERIFY(expected.rows > 0);
    QCOMPARE(s.model()->shownRowCount(), expected.rows);
    for (int i = 0; i < kSumFields.size(); ++i) {
        const double shown = w.SverkaDBGridEh->footerValue(kSumFields[i]).toDouble();
        QVERIFY2(sameMoney(shown, expected.sums[i]),
                 qPrintable(QString("%1: %2 against %3")
                                .arg(kSumFields[i])
                                .arg(shown, 0, 'f', 2)
                                .arg(expected.sums[i], 0, 'f', 2)));
    }
    QCOMPARE(w.SverkaDBGridEh->footerText("NSF"), QString("  ИТОГО"));

    const bool marking = item != 0;
    QCOMPARE(w.SverkaDBGridEh->isColumnVisible("Ch"), marking);
    QCOMPARE(w.CheckItemsGB->isVisible(), marking);
    QCOMPARE(w.CheckAllCB->isVisible(), marking);
    QCOMPARE(w.UnCheckAllCB->isVisible(), marking);
    QCOMPARE(w.CompleteSverkaBtn->isEnabled(), marking);
    QCOMPARE(w.ShowProtokolBtn->isEnabled(), marking);
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), marking ? 5 : 4);
    QVERIFY(!s.boxes.texts().contains("Нет информации"));
}

void TestWindow::filterSwitchingBackHidesTicks() {
    Session s(sample_->path());
    QVERIFY(s.form());
    TfrmAct1N& w = *s.window;
    const double allSum = w.SverkaDBGridEh->footerValue("SumBezNDSsf").toDouble();
    QTest::mouseClick(w.FilterRG->button(1), Qt::LeftButton);
    QVERIFY(w.SverkaDBGridEh->isColumnVisible("Ch"));
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), 5);
    // Every shown row agrees.
    const int ras = s.model()->fieldIndex("RasBezNDS");
    const int rasNds = s.model()->fieldIndex("RasNDS");
    for (int r = 0; r < s.model()->shownRowCount(); ++r) {
        const int source = s.model()->sourceRow(r);
        QVERIFY(s.model()->value(source, ras).isNull());
        QVERIFY(s.model()->value(source, rasNds).isNull());
    }
    QVERIFY(!sameMoney(w.SverkaDBGridEh->footerValue("SumBezNDSsf").toDouble(), allSum));

    QTest::mouseClick(w.FilterRG->button(0), Qt::LeftButton);
    QVERIFY(!w.SverkaDBGridEh->isColumnVisible("Ch"));
    QVERIFY(!w.CheckItemsGB->isVisible());
    QVERIFY(!w.CompleteSverkaBtn->isEnabled());
    QCOMPARE(w.SverkaDBGridEh->frozenColumns(), 4);
    QVERIFY(sameMoney(w.SverkaDBGridEh->footerValue("SumBezNDSsf").toDouble(), allSum));
}

void TestWindow::emptyResultSaysNoInformation() {
    Session s(sample_->path());
    // Before any formation the filter opens nothing and says nothing.
    QTest::mouseClick(s.window->FilterRG->button(1), Qt::LeftButton);
    QVERIFY(s.boxes.boxes.isEmpty());
    QCOMPARE(s.model()->shownRowCount(), 0);
    // The closed result keeps the grid's columns.
    QVERIFY(s.window->SverkaDBGridEh->visibleFields().contains("NSF"));
    QVERIFY(s.window->SverkaDBGridEh->visibleFields().contains("Ch", Qt::CaseInsensitive));
    QTest::mouseClick(s.window->FilterRG->button(0), Qt::LeftButton);
    QVERIFY(!s.window->SverkaDBGridEh->visibleFields().contains("Ch", Qt::CaseInsensitive));
    QVERIFY(s.window->SverkaDBGridEh->visibleFields().contains("RasNDS"));

    s.window->FirstPicker->setDate(QDate(2001, 1, 1));
    s.window->SecPicker->setDate(QDate(2001, 1, 31));
    QVERIFY(s.form());
    QCOMPARE(s.model()->shownRowCount(), 0);
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, widgets::MessageBoxes::Kind::Information);
    QCOMPARE(s.boxes.boxes[0].caption, QString());
    QCOMPARE(s.boxes.boxes[0].text, QString("Нет информации"));
    QVERIFY(s.window->TopPanel->isEnabled());
}

void TestWindow::markerPaintsRowYellow() {
    Session s(sample_->path());
    QVERIFY(s.form());
    grid::GridModel* m = s.model();
    const int marker = m->fieldIndex("chColor");
    QVERIFY(marker >= 0);
    const int row = 2;
    auto colours = [&] {
        QSet<QString> set;
        for (int c = 0; c < m->columnCount(); ++c)
            set << m->data(m->index(row, c), Qt::BackgroundRole).value<QColor>().name();
        return set;
    };
    QVERIFY(!colours().contains(QColor(Qt::yellow).name()));
    QVERIFY(m->setData(m->index(row, marker), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(colours(), QSet<QString>{QColor(Qt::yellow).name()});
    // Other rows keep the window colour.
    QVERIFY(!m->data(m->index(row + 1, 0), Qt::BackgroundRole).value<QColor>().isValid());
    QVERIFY(m->setData(m->index(row, marker), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(!m->data(m->index(row, 0), Qt::BackgroundRole).value<QColor>().isValid());
}

void TestWindow::sortMarkingSortsAndKeepsCurrentRow() {
    Session s(sample_->path());
    QVERIFY(s.form());
    grid::DataGrid* g = s.window->SverkaDBGridEh;
    grid::GridModel* m = s.model();
    const int current = m->sourceRow(m->shownRowCount() / 2);
    QVERIFY(g->setCurrentSourceRow(current));

    QHeaderView* header = g->view()->horizontalHeader();
    auto clickTitle = [&](const QString& field, Qt::KeyboardModifiers modifiers) {
        const int section = m->fieldIndex(field);
        const QPoint at(header->sectionViewportPosition(section) + 5, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, at);
    };
    // The partner ascending, then the document date: a second click turns it down.
    clickTitle("NamePredpr", Qt::NoModifier);
    clickTitle("DateDoc", Qt::ControlModifier);
    clickTitle("DateDoc", Qt::ControlModifier);
    const QList<grid::SortMarking> expected = {{"NamePredpr", Qt::AscendingOrder},
                                               {"DateDoc", Qt::DescendingOrder}};
    QCOMPARE(g->sortMarkers(), expected);

    const int name = m->fieldIndex("NamePredpr");
    const int date = m->fieldIndex("DateDoc");
    for (int r = 1; r < m->shownRowCount(); ++r) {
        const QString a = m->value(m->sourceRow(r - 1), name).toString().toLower();
        const QString b = m->value(m->sourceRow(r), name).toString().toLower();
        QVERIFY2(a <= b, qPrintable(a + " > " + b));
        if (a == b)
            QVERIFY(m->value(m->sourceRow(r - 1), date).toDate() >=
                    m->value(m->sourceRow(r), date).toDate());
    }
    QCOMPARE(g->currentSourceRow(), current);

    // A new formation clears the markers.
    QVERIFY(s.form());
    QVERIFY(g->sortMarkers().isEmpty());
}

void TestWindow::enterMovesFocus_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("start date to end date") << "FirstPicker"
                                            << "SecPicker";
    QTest::newRow("check box to check box") << "ZeroNDSChB"
                                            << "DiffSprAndTovChB";
}

void TestWindow::enterMovesFocus() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    Session s(sample_->path());
    QApplication::setActiveWindow(s.window.get());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    auto control = [&](const QString& name) -> QWidget* {
        if (name == "FirstPicker")
            return s.window->FirstPicker;
        if (name == "SecPicker")
            return s.window->SecPicker;
        if (name == "ZeroNDSChB")
            return s.window->ZeroNDSChB;
        return s.window->DiffSprAndTovChB;
    };
    control(from)->setFocus();
    QTRY_VERIFY(control(from)->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(control(to)->hasFocus());
    QVERIFY(!s.window->jobRunning());
}

void TestWindow::modifiedEnterOnButtonsStartsFormation_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("forms");
    QTest::newRow("Ctrl+Enter on the export button")
        << "CompleteSverkaBtn" << int(Qt::ControlModifier) << true;
    QTest::newRow("Shift+Enter on the Excel button")
        << "ExcelExportBtn" << int(Qt::ShiftModifier) << true;
    QTest::newRow("Alt+Enter on the formation button") << "FormBtn" << int(Qt::AltModifier) << true;
    QTest::newRow("plain Enter on the export button")
        << "CompleteSverkaBtn" << int(Qt::NoModifier) << false;
}

void TestWindow::modifiedEnterOnButtonsStartsFormation() {
    QFETCH(QString, button);
    QFETCH(int, modifiers);
    QFETCH(bool, forms);
    Session s(sample_->path());
    QApplication::setActiveWindow(s.window.get());
    QVERIFY(QTest::qWaitForWindowActive(s.window.get()));
    QPushButton* b = button == "FormBtn"          ? s.window->FormBtn
                     : button == "ExcelExportBtn" ? s.window->ExcelExportBtn
                                                  : s.window->CompleteSverkaBtn;
    QSignalSpy clicked(b, &QPushButton::clicked);
    b->setFocus();
    QTRY_VERIFY(b->hasFocus());
    QSignalSpy finished(s.window.get(), &TfrmAct1N::FormationFinished);
    QTest::keyClick(b, Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(s.window->jobRunning(), forms);
    if (forms) {
        QVERIFY(finished.wait(kFormTimeout));
        QVERIFY(s.window->CrT);
        // The key started the formation instead of the button's own action.
        if (b != s.window->FormBtn)
            QCOMPARE(clicked.count(), 0);
    } else {
        // Plain Enter is the button's own click (here the export's).
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!s.window->CrT);
    }
}

void TestWindow::closingDuringFormationEndsCleanly_data() {
    QTest::addColumn<bool>("shutDownFirst");
    // As the program does after its message loop: the data module first.
    QTest::newRow("data module shut down, then the window goes") << true;
    // The window going first cancels the job itself.
    QTest::newRow("window destroyed during the job") << false;
}

void TestWindow::closingDuringFormationEndsCleanly() {
    QFETCH(bool, shutDownFirst);
    QElapsedTimer clock;
    {
        Session s(sample_->path());
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QVERIFY(s.window->jobRunning());
        QVERIFY(s.window->close());
        clock.start();
        if (shutDownFirst) {
            s.dataModule.shutdown(true);
            QVERIFY(!s.dataModule.isBusy());
        }
        s.window.reset();
        QVERIFY(!s.dataModule.isBusy());
    }
    QVERIFY(clock.elapsed() < 30000);
    // The next window works on a fresh data module.
    Session again(sample_->path());
    QVERIFY(again.boxes.boxes.isEmpty());
    QVERIFY(again.form());
    QCOMPARE(again.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
}

QTEST_MAIN(TestWindow)
#include "tst_window.moc"
