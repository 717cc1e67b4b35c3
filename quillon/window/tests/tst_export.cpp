// The export for the portal from the reconciliation window, driven as a user would: on copies
// of a generated sample database with its invoice folders, the protocol in a folder of its
// own. The posting-date dialog is answered as it shows.
#include "window/tests/sampledata.h"
#include "window/tests/windowcase.h"

#include "widgets/application.h"
#include "widgets/datepicker.h"
#include "widgets/radiogroup.h"
#include "widgets/recordingmessageboxes.h"
#include "window/data/tsvdm.h"
#include "window/ui/tfrmact1n.h"
#include "window/ui/tfrmdatespr.h"

#include "config/configfiles.h"
#include "db/batch.h"
#include "files/fileoperations.h"
#include "grid/datagrid.h"
#include "invoice/invoicenumber.h"
#include "portal/exportcounts.h"
#include "portal/protocolfile.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace quillon;
using Kind = widgets::MessageBoxes::Kind;

namespace {

const int kTimeout = 120000;
const QDate kOpenDay(2026, 3, 20);    // the sample's today: an open month
const QDate kClosedDay(2025, 12, 15); // the sample closes the months before 2026

// Answers the posting-date dialog each time it shows, with the next answer: a date taken with
// "Ок", or an invalid date for "Отмена". What the picker showed on opening is kept.
class DateAnswers {
public:
    DateAnswers(TfrmAct1N* window, QList<QDate> answers)
        : window_(window), answers_(std::move(answers)) {
        timer_.callOnTimeout([this] { poll(); });
        timer_.start(10);
    }
    QList<QDate> opened;

private:
    void poll() {
        TfrmDateSpr* d = window_->dateDialog();
        if (!d || !d->isVisible())
            return;
        opened << d->SprPicker->date();
        const QDate next = answers_.isEmpty() ? QDate() : answers_.takeFirst();
        if (!next.isValid()) {
            QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
            return;
        }
        d->SprPicker->setDate(next);
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
    }
    TfrmAct1N* window_;
    QList<QDate> answers_;
    QTimer timer_;
};

// A copy of the sample, and a current folder of its own while the window works over it.
struct ExportFolders {
    explicit ExportFolders(const SampleData& sample) {
        sample.copyWithFolders(dir);
        previous = QDir::currentPath();
        QDir::setCurrent(work.path());
    }
    ~ExportFolders() { QDir::setCurrent(previous); }
    ExportFolders(const ExportFolders&) = delete;
    ExportFolders& operator=(const ExportFolders&) = delete;

    QTemporaryDir dir, work;
    QString previous;
};

// One window over a copy of the sample, its current folder one of its own (the window is
// closed before the current folder is given back).
struct Session : ExportFolders, WindowCase {
    explicit Session(const SampleData& sample)
        : ExportFolders(sample),
          WindowCase(dir.path(), SampleData::periodStart(), SampleData::today()) {}

    // Presses the export button and waits for the export to end; false when it never started.
    bool exportNow() {
        QSignalSpy done(window.get(), &TfrmAct1N::ExportFinished);
        QTest::mouseClick(window->CompleteSverkaBtn, Qt::LeftButton);
        if (!window->exportRunning())
            return false;
        return done.wait(kTimeout);
    }

    QStringList column(const QString& sql) {
        return dataModule.call([&](DbSession& s) {
            QSqlQuery q = db::exec(s.connection, sql);
            QStringList out;
            while (q.next())
                out << q.value(0).toString();
            return out;
        });
    }
    QString folder(const char* name) const {
        return dir.filePath(QString::fromUtf8(name)) + QLatin1Char('/');
    }
    bool has(const char* name, const QString& nsf) const {
        return QFileInfo::exists(folder(name) + invoice::fileName(nsf));
    }
    void put(const char* name, const QString& nsf) {
        QFile f(folder(name) + invoice::fileName(nsf));
        if (f.open(QIODevice::WriteOnly))
            f.write("<signed/>");
    }
    void take(const char* name, const QString& nsf) {
        QFile::remove(folder(name) + invoice::fileName(nsf));
    }
    QString protocolPath() const { return QDir(work.path()).filePath(protocolFileName()); }
    // The ticked invoice numbers of the matches, one per row.
    QStringList tickedMatches() {
        return column("SELECT NSF FROM #tbSver3 WHERE Ch = 1 AND NSF IS NOT NULL AND "
                      "RasBezNDS IS NULL AND RasNDS IS NULL ORDER BY Id1");
    }
    // The postings of the export, by their marker.
    int postings() {
        return scalar("SELECT COUNT(*) FROM tbSpravka WHERE NSF LIKE 'Y %' OR NSF LIKE 'N %'")
            .toInt();
    }
};

grid::GridModel* modelOf(const Session& s) {
    return s.window->SverkaDBGridEh->model();
}

// The grid row of an Id1 (source row), -1 when not loaded.
int gridRow(const Session& s, int id1) {
    const grid::GridModel* m = modelOf(s);
    const int f = m->fieldIndex("Id1");
    for (int r = 0; r < m->sourceRowCount(); ++r)
        if (m->value(r, f).toInt() == id1)
            return r;
    return -1;
}

// Ticks or unticks a row in the grid as a click on its box does.
bool tickInGrid(const Session& s, int id1, bool checked) {
    grid::GridModel* m = modelOf(s);
    const int row = m->shownRow(gridRow(s, id1));
    return row >= 0 && m->setData(m->index(row, m->fieldIndex("ch")),
                                  checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// Disk files that fail the copy of one invoice's file, or hold every copy until released.
class TestFiles : public files::DiskFiles {
public:
    TestFiles() : files::DiskFiles(false) {}
    QString failing; // a file name whose copy fails
    QSemaphore* gate = nullptr;
    std::atomic<int> copies{0};

protected:
    bool write(QFileDevice& file, const char* data, qint64 size) override {
        ++copies;
        if (gate)
            gate->acquire();
        if (!failing.isEmpty() && file.fileName().contains(failing)) {
            file.write(data, size / 2);
            return false;
        }
        return files::DiskFiles::write(file, data, size);
    }
};

} // namespace

class TestExportWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dateDialogLayout();
    void dateDialogKeys();
    void exportBeforeFirstFormationDoesNothing();
    void exportOfMatches();
    void resultMessages_data();
    void resultMessages();
    void emptyInvoiceList();
    void writeBackUnderTheFilter_data();
    void writeBackUnderTheFilter();
    void cancelledDateMarksNothing();
    void emptyDirectoryAsksNoDate();
    void failureInsideTheTransaction();
    void failedCopyKeepsTheSource();
    void windowPaintedWhileFilesMove();
    void protocolShownAndHidden();
    void protocolMissing();

private:
    std::unique_ptr<SampleData> sample_;
};

void TestExportWindow::initTestCase() {
    widgets::setUpApplication(QStringLiteral("Сверка ЭСЧФ"));
    sample_ = std::make_unique<SampleData>(150);
    QVERIFY2(sample_->isValid(), qPrintable(sample_->error()));
}

void TestExportWindow::dateDialogLayout() {
    TfrmDateSpr d;
    QCOMPARE(d.windowTitle(), QString("Закрытие НДС"));
    QCOMPARE(d.DateLabel->text(), QString("Дата бухгалтерской справки"));
    QVERIFY(d.DateLabel->font().bold());
    QCOMPARE(d.OKBtn->text(), QString("Ок"));
    QCOMPARE(d.CancelBtn->text(), QString("Отмена"));
    QVERIFY(d.OKBtn->font().bold() && d.CancelBtn->font().bold());
    // At least its designed size, and whatever the label needs whole; never resized.
    QVERIFY(d.width() >= 326 && d.height() >= 100);
    d.layout()->activate();
    QVERIFY(d.DateLabel->width() >= d.DateLabel->sizeHint().width());
    QCOMPARE(d.minimumSize(), d.maximumSize());
    QCOMPARE(d.SprPicker->date(), QDate::currentDate());
    QVERIFY(!(d.SprPicker->focusPolicy() & Qt::TabFocus));
    QCOMPARE(d.OKBtn->nextInFocusChain(), static_cast<QWidget*>(d.CancelBtn));
}

// Enter moves on from the picker; on a button it is the button's click.
void TestExportWindow::dateDialogKeys() {
    TfrmDateSpr d;
    bool okFocused = false, stillOpen = false, movedOn = false;
    QTimer::singleShot(0, &d, [&] {
        d.activateWindow();
        okFocused = d.focusWidget() == d.OKBtn;
        d.SprPicker->setFocus();
        QTest::keyClick(d.SprPicker, Qt::Key_Return);
        stillOpen = d.isVisible();
        movedOn = d.focusWidget() != d.SprPicker;
        d.CancelBtn->setFocus();
        QTest::keyClick(d.CancelBtn, Qt::Key_Return);
    });
    // Never left open, whatever the keys did.
    QTimer::singleShot(5000, &d, [&] { d.done(-1); });
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(okFocused);
    QVERIFY(stillOpen);
    QVERIFY(movedOn);
    QTimer::singleShot(0, &d, [&] {
        d.OKBtn->setFocus();
        QTest::keyClick(d.OKBtn, Qt::Key_Return);
    });
    QTimer::singleShot(5000, &d, [&] { d.done(-1); });
    QCOMPARE(d.exec(), int(QDialog::Accepted));
}

void TestExportWindow::exportBeforeFirstFormationDoesNothing() {
    Session s(*sample_);
    QVERIFY(s.window->CompleteSverkaBtn->isEnabled());
    QVERIFY(!s.exportNow());
    QVERIFY(!s.window->exportRunning());
    QVERIFY(s.boxes.boxes.isEmpty());
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(s.window->BottomStatusBar->currentMessage().isEmpty());
    QVERIFY(!QFileInfo::exists(s.protocolPath()));
}

// The whole road under "совпадения": a row unticked in the grid stays out, a closed month is
// refused until an open one is chosen, the files move with the progress bar, documents and
// invoices are marked, the postings booked, the message and the protocol tell the counts, and
// the reconciliation is formed again without the exported rows.
void TestExportWindow::exportOfMatches() {
    Session s(*sample_);
    QVERIFY(s.form());
    s.chooseFilter(1);
    const QStringList ticked = s.tickedMatches();
    QVERIFY(ticked.size() > 5);
    // One invoice with its file in the incoming folder is unticked by hand.
    QString kept;
    for (const QString& nsf : ticked)
        if (s.has("incoming", nsf) && ticked.count(nsf) == 1) {
            kept = nsf;
            break;
        }
    QVERIFY(!kept.isEmpty());
    const int keptRow = s.scalar("SELECT Id1 FROM #tbSver3 WHERE NSF = '" + kept + "'").toInt();
    QVERIFY(tickInGrid(s, keptRow, false));

    QList<int> progress;
    connect(s.window->PBar1, &QProgressBar::valueChanged, this, [&](int v) { progress << v; });
    QStringList status;
    connect(s.window->BottomStatusBar, &QStatusBar::messageChanged, this,
            [&](const QString& t) { status << t; });
    const int postingsBefore = s.postings();
    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    DateAnswers answers(s.window.get(), {kClosedDay, kOpenDay});
    QVERIFY(s.exportNow());

    // The closed month was refused with the dialog's message, which opened again on it.
    QCOMPARE(answers.opened.size(), 2);
    QCOMPARE(answers.opened[1], kClosedDay);
    QCOMPARE(s.window->DateSpr, QString("20.03.2026"));
    QCOMPARE(s.boxes.boxes.first().kind, Kind::Error);
    QCOMPARE(s.boxes.boxes.first().caption, QString());
    QCOMPARE(s.boxes.boxes.first().text,
             QString("     Период закрыт!\n\r  Добавление проводок невозможно!"));

    // The protocol: a line per listed row, in Windows-1251 with CR LF.
    const QStringList protocol = loadProtocol(s.protocolPath());
    QCOMPARE(protocol.size(), ticked.size() - 1);
    QVERIFY(!protocol.join('\n').contains(kept));
    ExportCounts counts;
    for (const QString& line : protocol)
        if (line.endsWith("  - выгружена (RecV1,RecV3)") || line.endsWith("  - выгружена (RecV3)"))
            ++counts.exported;
        else
            ++counts.notExported;
    QVERIFY(counts.exported > 0);
    counts.postings = s.postings() - postingsBefore;
    QVERIFY(counts.postings > 0);
    QCOMPARE(s.boxes.boxes.size(), 2);
    QCOMPARE(s.boxes.boxes[1].kind, Kind::Information);
    QCOMPARE(s.boxes.boxes[1].caption, QString());
    QCOMPARE(s.boxes.boxes[1].text, resultMessage(counts));

    // The bar advanced once per invoice, to the number of rows.
    QCOMPARE(progress.mid(progress.indexOf(1), protocol.size()).size(), protocol.size());
    QVERIFY(progress.contains(protocol.size()));
    QVERIFY(status.contains("Выгрузка завершена."));

    // Moved files are gone from the incoming folder; the unticked one stayed where it was.
    for (const QString& line : protocol)
        if (line.endsWith("(RecV1,RecV3)") && line.contains("  - выгружена")) {
            const QString nsf = line.left(25);
            QVERIFY(s.has("outgoing", nsf) && !s.has("incoming", nsf));
        }
    QVERIFY(s.has("incoming", kept));

    // Formed again: the exported rows are marked in the books and gone from the result.
    QVERIFY(s.waitFormation(formed));
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выборка завершена"));
    QVERIFY(s.window->TopPanel->isEnabled());
    for (const QString& line : protocol) {
        const QString nsf = line.left(25);
        const bool exported = !line.contains("не выгружена") && !line.contains("нет xml");
        QCOMPARE(s.scalar("SELECT COUNT(*) FROM #tbSver3 WHERE NSF = '" + nsf + "'").toInt() == 0,
                 exported);
    }
    QVERIFY(s.scalar("SELECT COUNT(*) FROM #tbSver3 WHERE NSF = '" + kept + "'").toInt() > 0);
}

// Each form of the result message, and whether the reconciliation is formed again.
void TestExportWindow::resultMessages_data() {
    QTest::addColumn<QString>("files"); // "all", "one missing", "none"
    QTest::addColumn<bool>("formsAgain");
    QTest::newRow("every file") << "all" << true;
    QTest::newRow("one file missing") << "one missing" << true;
    QTest::newRow("no file") << "none" << false;
}

void TestExportWindow::resultMessages() {
    QFETCH(QString, files);
    QFETCH(bool, formsAgain);
    Session s(*sample_);
    QVERIFY(s.form());
    s.chooseFilter(1);
    QStringList ticked = s.tickedMatches();
    ticked.removeDuplicates();
    for (const QString& nsf : ticked) {
        s.take("sent", nsf);
        s.take("outgoing", nsf);
        if (files == "none")
            s.take("incoming", nsf);
        else
            s.put("incoming", nsf);
    }
    if (files == "one missing")
        s.take("incoming", ticked.first());
    const int rows = s.tickedMatches().size();
    const int postingsBefore = s.postings();
    const int reconciled =
        s.scalar("SELECT COUNT(*) FROM MainDataBase..invoices WHERE sv = 1").toInt();
    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    DateAnswers answers(s.window.get(), {kOpenDay});
    QVERIFY(s.exportNow());
    const int postings = s.postings() - postingsBefore;
    QString expected;
    if (files == "all")
        expected = QString("Выгрузка прошла успешно.\n\rВыгружено ЭСЧФ - %1\n\rСформировано "
                           "проводок - %2")
                       .arg(rows)
                       .arg(postings);
    else if (files == "one missing")
        expected = QString("Выгружено ЭСЧФ - %1\n\rНе выгружено - 1\n\rСформировано проводок - "
                           "%2\n\rСмотрите протокол.")
                       .arg(rows - 1)
                       .arg(postings);
    else
        expected = "Выгружено ЭСЧФ - 0 \n\rСмотрите протокол.";
    QCOMPARE(s.boxes.texts(), QStringList{expected});
    QCOMPARE(s.window->jobRunning() || formed.count() > 0, formsAgain);
    if (formsAgain)
        QVERIFY(s.waitFormation(formed));
    // Nothing exported: nothing was ticked in the books, the protocol still written.
    if (!formsAgain) {
        QCOMPARE(postings, 0);
        QCOMPARE(s.scalar("SELECT COUNT(*) FROM MainDataBase..invoices WHERE sv = 1").toInt(),
                 reconciled);
        QCOMPARE(loadProtocol(s.protocolPath()).size(), rows);
        QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выгрузка завершена."));
    }
}

// Nothing ticked: "Нет документов для выгрузки", nothing marked, the earlier protocol kept;
// plain Enter on the focused button runs the export as a click does.
void TestExportWindow::emptyInvoiceList() {
    Session s(*sample_);
    saveProtocol({"earlier"}, s.protocolPath());
    QVERIFY(s.form());
    s.chooseFilter(2); // differences are never ticked in advance
    QCOMPARE(s.scalar("SELECT COUNT(*) FROM #tbSver3 WHERE Ch = 1 AND (IsNull(RasBezNDS, 0) <> 0 "
                      "OR IsNull(RasNDS, 0) <> 0)")
                 .toInt(),
             0);
    const int marked = s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt();
    QSignalSpy done(s.window.get(), &TfrmAct1N::ExportFinished);
    s.window->CompleteSverkaBtn->setFocus();
    QTest::keyClick(s.window->CompleteSverkaBtn, Qt::Key_Return);
    QVERIFY(s.window->exportRunning());
    QVERIFY(done.wait(kTimeout));
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, Kind::Information);
    QCOMPARE(s.boxes.boxes[0].caption, QString());
    QCOMPARE(s.boxes.boxes[0].text, QString("Нет документов для выгрузки"));
    QVERIFY(!s.window->dateDialog());
    QCOMPARE(loadProtocol(s.protocolPath()), QStringList{"earlier"});
    QCOMPARE(s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt(), marked);
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выгрузка завершена."));
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(!s.window->jobRunning());
}

// The grid's ticks go back to the result before the list is read: under "совпадения" not for
// a row without an invoice, under "расхождения" for every row.
void TestExportWindow::writeBackUnderTheFilter_data() {
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("written");
    QTest::newRow("совпадения") << 1 << 0;
    QTest::newRow("расхождения") << 2 << 1;
}

void TestExportWindow::writeBackUnderTheFilter() {
    QFETCH(int, item);
    QFETCH(int, written);
    Session s(*sample_);
    QVERIFY(s.form());
    // A row without an invoice put into the class of the filter.
    const int row = s.scalar("SELECT MIN(Id1) FROM #tbSver3 WHERE NSF IS NULL").toInt();
    QVERIFY(row > 0);
    s.exec(QString("UPDATE #tbSver3 SET Ch = 0, RasBezNDS = %1, RasNDS = NULL WHERE Id1 = %2")
               .arg(item == 1 ? "NULL" : "5")
               .arg(row));
    s.chooseFilter(item);
    QVERIFY(tickInGrid(s, row, true));
    DateAnswers answers(s.window.get(), {}); // the dialog, if asked, is cancelled
    QVERIFY(s.exportNow());
    QCOMPARE(s.scalar(QString("SELECT Ch FROM #tbSver3 WHERE Id1 = %1").arg(row)).toInt(), written);
}

// A cancelled date dialog: the files stay moved, nothing is marked or booked, the protocol is
// not saved and nothing is formed again; the next export finds the files in the outgoing
// folder, counts them as exported and marks their documents.
void TestExportWindow::cancelledDateMarksNothing() {
    Session s(*sample_);
    saveProtocol({"earlier"}, s.protocolPath());
    QVERIFY(s.form());
    s.chooseFilter(1);
    QStringList ticked = s.tickedMatches();
    ticked.removeDuplicates();
    for (const QString& nsf : ticked) {
        s.take("sent", nsf);
        s.take("outgoing", nsf);
        s.put("incoming", nsf);
    }
    const int marked = s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt();
    const int postings = s.postings();
    {
        DateAnswers cancel(s.window.get(), {QDate()});
        QVERIFY(s.exportNow());
        QCOMPARE(cancel.opened.size(), 1);
    }
    QVERIFY(s.boxes.boxes.isEmpty());
    QCOMPARE(loadProtocol(s.protocolPath()), QStringList{"earlier"});
    QCOMPARE(s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt(), marked);
    QCOMPARE(s.postings(), postings);
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(s.window->BottomStatusBar->currentMessage() != QString("Выгрузка завершена."));
    QVERIFY(!s.window->jobRunning());
    for (const QString& nsf : ticked)
        QVERIFY(s.has("outgoing", nsf) && !s.has("incoming", nsf));

    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    DateAnswers answers(s.window.get(), {kOpenDay});
    QVERIFY(s.exportNow());
    // The dialog opens on the date it showed last.
    QCOMPARE(answers.opened.size(), 1);
    for (const QString& line : loadProtocol(s.protocolPath()))
        QVERIFY2(line.endsWith("  - выгружена (RecV3)"), qPrintable(line));
    QVERIFY(s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt() > marked);
    QVERIFY(s.waitFormation(formed));
}

// With an empty posting directory no date is asked and no posting booked.
void TestExportWindow::emptyDirectoryAsksNoDate() {
    Session s(*sample_);
    s.exec("DELETE FROM tbSFProvNDS");
    QVERIFY(s.form());
    s.chooseFilter(1);
    const int postings = s.postings();
    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    QVERIFY(s.exportNow());
    QVERIFY(!s.window->dateDialog());
    QVERIFY(s.window->DateSpr.isEmpty());
    QCOMPARE(s.boxes.boxes.size(), 1);
    QVERIFY2(s.boxes.boxes[0].text.endsWith("Сформировано проводок - 0") ||
                 s.boxes.boxes[0].text.endsWith("Сформировано проводок - 0\n\rСмотрите протокол."),
             qPrintable(s.boxes.boxes[0].text));
    QCOMPARE(s.postings(), postings);
    QVERIFY(s.waitFormation(formed));
}

// A failure inside the transaction: the error with the export's prefix, every mark and
// posting undone, the moved files kept, the panel usable again; the next export counts those
// files as exported.
void TestExportWindow::failureInsideTheTransaction() {
    Session s(*sample_);
    QVERIFY(s.form());
    s.chooseFilter(1);
    const QString nsf = s.tickedMatches().first();
    s.take("sent", nsf);
    s.take("outgoing", nsf);
    s.put("incoming", nsf);
    s.dataModule.call([](DbSession& d) {
        QSqlQuery q(d.connection);
        q.exec("CREATE TRIGGER MainDataBase.tr_refuse BEFORE UPDATE ON invoices "
               "BEGIN SELECT RAISE(ABORT, 'Отказ сервера'); END");
    });
    const int marked = s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt();
    const int postings = s.postings();
    {
        DateAnswers answers(s.window.get(), {kOpenDay});
        QVERIFY(s.exportNow());
    }
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, Kind::Error);
    QCOMPARE(s.boxes.boxes[0].caption, QString("Ошибка"));
    QCOMPARE(s.boxes.boxes[0].text, QString("Ошибка при выгрузке: Отказ сервера"));
    QCOMPARE(s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt(), marked);
    QCOMPARE(s.postings(), postings);
    QVERIFY(s.has("outgoing", nsf) && !s.has("incoming", nsf));
    QVERIFY(!QFileInfo::exists(s.protocolPath()));
    QVERIFY(s.window->TopPanel->isEnabled());
    QVERIFY(s.window->SverkaDBGridEh->isEnabled());
    QCOMPARE(s.window->BottomStatusBar->currentMessage(), QString("Выгрузка завершена."));
    QVERIFY(!s.window->jobRunning());

    s.dataModule.call([](DbSession& d) {
        QSqlQuery q(d.connection);
        q.exec("DROP TRIGGER MainDataBase.tr_refuse");
    });
    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    DateAnswers answers(s.window.get(), {kOpenDay});
    QVERIFY(s.exportNow());
    QVERIFY(loadProtocol(s.protocolPath()).contains(nsf + "  - выгружена (RecV3)"));
    QVERIFY(s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE sv = 1").toInt() > marked);
    QCOMPARE(s.scalar("SELECT sv FROM MainDataBase..invoices i JOIN MainDataBase..tbPredpr p ON "
                      "p.IdPredpr = i.IdSender WHERE CONCAT(p.UNN, '-', i.CompilingYear, '-', "
                      "RIGHT(CONCAT('000000000', i.Number), 10)) = '" +
                      nsf + "'")
                 .toInt(),
             1);
    QVERIFY(s.waitFormation(formed));
}

// A copy that fails leaves the source and no partial file; the invoice is unticked and not
// marked.
void TestExportWindow::failedCopyKeepsTheSource() {
    Session s(*sample_);
    QVERIFY(s.form());
    s.chooseFilter(1);
    const QString nsf = s.tickedMatches().first();
    s.take("sent", nsf);
    s.take("outgoing", nsf);
    s.put("incoming", nsf);
    auto files = std::make_shared<TestFiles>();
    files->failing = invoice::fileName(nsf);
    s.window->setFileOperations(files);
    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    DateAnswers answers(s.window.get(), {kOpenDay});
    QVERIFY(s.exportNow());
    QVERIFY(loadProtocol(s.protocolPath()).contains(nsf + "  - не выгружена (RecV1,RecV3)"));
    QVERIFY(s.has("incoming", nsf));
    for (const QString& name :
         QDir(s.folder("outgoing")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY2(!name.contains(nsf), qPrintable(name));
    QCOMPARE(s.scalar("SELECT COUNT(*) FROM tbTovOt WHERE NSF = '" + nsf + "'").toInt(), 0);
    if (formed.count() == 0 && s.window->jobRunning())
        QVERIFY(s.waitFormation(formed));
}

// While the files move the window handles events and paints, and the bar shows each invoice
// done; the database thread never waits for the window.
void TestExportWindow::windowPaintedWhileFilesMove() {
    Session s(*sample_);
    QVERIFY(s.form());
    s.chooseFilter(1);
    QStringList ticked = s.tickedMatches();
    ticked.removeDuplicates();
    for (const QString& nsf : ticked) {
        s.take("sent", nsf);
        s.take("outgoing", nsf);
        s.put("incoming", nsf);
    }
    const int rows = s.tickedMatches().size();
    QSemaphore gate;
    auto files = std::make_shared<TestFiles>();
    files->gate = &gate;
    s.window->setFileOperations(files);
    gate.release(2); // two copies go through, the third waits
    QSignalSpy done(s.window.get(), &TfrmAct1N::ExportFinished);
    DateAnswers answers(s.window.get(), {kOpenDay});
    QTest::mouseClick(s.window->CompleteSverkaBtn, Qt::LeftButton);
    QVERIFY(s.window->exportRunning());
    QVERIFY(QTest::qWaitFor([&] { return files->copies.load() == 3; }, 10000));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(10);
    QTRY_COMPARE(s.window->PBar1->value(), 2);
    QTest::qWait(200);
    QVERIFY(ticks >= 5);
    QVERIFY(!s.window->grab().isNull());
    // (The test must not ask the database thread now: it holds it itself.)
    QCOMPARE(s.window->PBar1->maximum(), rows);
    QVERIFY(!s.window->TopPanel->isEnabled());
    QVERIFY(!s.window->SverkaDBGridEh->isEnabled());
    QCOMPARE(done.count(), 0);
    gate.release(100000);
    QVERIFY(done.wait(kTimeout));
    QSignalSpy formed(s.window.get(), &TfrmAct1N::FormationFinished);
    if (s.window->jobRunning())
        QVERIFY(formed.wait(kTimeout));
}

void TestExportWindow::protocolShownAndHidden() {
    Session s(*sample_);
    const QStringList lines = {"290000101-2026-0000000001  - выгружена (RecV3)",
                               "290000101-2026-0000000002  - нет xml-файла для ЭСЧФ"};
    saveProtocol(lines, s.protocolPath());
    TfrmAct1N& w = *s.window;
    QVERIFY(w.ProtokolMemo->isHidden());
    QTest::mouseClick(w.ShowProtokolBtn, Qt::LeftButton);
    QVERIFY(w.ProtokolMemo->isVisible());
    QCOMPARE(w.ProtokolMemo->toPlainText(), lines.join('\n'));
    QCOMPARE(w.ShowProtokolBtn->text(), QString("Скрыть протокол выгрузки"));
    // Over the lower right of the grid, at the window's right edge.
    QCOMPARE(w.ProtokolMemo->size(), QSize(361, 377));
    QCOMPARE(w.ProtokolMemo->geometry().right(), w.width() - 1);
    QCOMPARE(w.ProtokolMemo->geometry().bottom(), w.BottomPanel->geometry().top() - 1);
    w.resize(w.width() + 40, w.height() + 30);
    QTRY_COMPARE(w.ProtokolMemo->geometry().right(), w.width() - 1);
    QCOMPARE(w.ProtokolMemo->geometry().bottom(), w.BottomPanel->geometry().top() - 1);
    QTest::mouseClick(w.ShowProtokolBtn, Qt::LeftButton);
    QVERIFY(w.ProtokolMemo->isHidden());
    QVERIFY(w.ProtokolMemo->toPlainText().isEmpty());
    QCOMPARE(w.ShowProtokolBtn->text(), QString("Показать протокол выгрузки"));
    QVERIFY(s.boxes.boxes.isEmpty());
}

// A missing protocol: the memo opens empty, the file's error goes to the application's error
// box, and the caption stays, so that the next press hides the memo.
void TestExportWindow::protocolMissing() {
    Session s(*sample_);
    TfrmAct1N& w = *s.window;
    QTest::mouseClick(w.ShowProtokolBtn, Qt::LeftButton);
    QVERIFY(w.ProtokolMemo->isVisible());
    QVERIFY(w.ProtokolMemo->toPlainText().isEmpty());
    QCOMPARE(s.boxes.boxes.size(), 1);
    QCOMPARE(s.boxes.boxes[0].kind, Kind::Error);
    QCOMPARE(s.boxes.boxes[0].caption, QCoreApplication::applicationName());
    QVERIFY2(s.boxes.boxes[0].text.contains(protocolFileName()), qPrintable(s.boxes.texts()[0]));
    QCOMPARE(w.ShowProtokolBtn->text(), QString("Показать протокол выгрузки"));
    QTest::mouseClick(w.ShowProtokolBtn, Qt::LeftButton);
    QVERIFY(w.ProtokolMemo->isHidden());
    QCOMPARE(s.boxes.boxes.size(), 1);
}

QTEST_MAIN(TestExportWindow)
#include "tst_export.moc"
