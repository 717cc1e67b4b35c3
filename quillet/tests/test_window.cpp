// The reconciliation window driven as a user would: the date boxes, the formation and the
// filters on a generated sample database, the Excel export through the file chooser, and the
// export for the portal on real temporary folders.
#include "window/tfrmact1n.h"
#include "window/tfrmselectdir.h"

#include "config/configfiles.h"
#include "data/act1nrules.h"
#include "db/batch.h"
#include "db/database.h"
#include "files/fileoperations.h"
#include "grid/datagrid.h"
#include "invoice/invoicenumber.h"
#include "lib/referencedata.h"
#include "lib/sampledb.h"
#include "testing/caserows.h"
#include "widgets/recordingmessageboxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace quillet;
using Kind = widgets::MessageBoxes::Kind;

namespace {

// The day the generated sample is made for; its documents lie in this month and the two
// before.
const QDate kToday(2026, 3, 20);

// One window over the configuration folder `dir`.
struct Session {
    // The configuration folder is set before the window is built, because the window reads its
    // files while it is constructed: missingConnectionFileShownOnce finds the error box already
    // recorded right after this constructor returns. Passing the address of boxes sends every
    // message box to the recorder instead of the screen.
    explicit Session(const QString& dir) {
        qputenv(config::kConfigDirVariable, dir.toLocal8Bit());
        window = new TfrmAct1N(&boxes);
        window->show();
    }
    // The delete goes through the QPointer, so a window already destroyed gives a null pointer and
    // the delete does nothing. It runs in the destructor body, before the members are destroyed,
    // so the window never reports to a recorder that is gone.
    ~Session() { delete window.data(); }

    // Key clicks go to the focus widget of the active window, so the key tests call this first and
    // QVERIFY its result; it is false when the window does not become active within the wait.
    bool activate() {
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window);
    }

    // Only the texts are written; the calendar pickers stay as they were, which pickerWritesItsBox
    // shows is how the window treats typed text.
    void setPeriod(const QString& first, const QString& last) {
        window->edFirst->setText(first);
        window->edSecond->setText(last);
    }

    // A count of the window's own working result, by the database.
    int count(const QString& where = QStringLiteral("1 = 1")) {
        // The working table #tbSver3 is read through the window's own connection, where the
        // formation made it. The where clause is pasted into the statement as raw SQL.
        QSqlQuery q = db::exec(window->data().connection(),
                               QStringLiteral("SELECT COUNT(*) FROM #tbSver3 WHERE ") + where);
        // -1 when no row comes back, so a failed query never passes for an empty result of 0.
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Unlike count(), which reads the whole working table, this counts the rows the grid shows
    // after its filter; formationAndFilters compares the two.
    int shownRows() const { return window->DBGridEh1->model()->shownRowCount(); }

    // Declared before window, so it already exists when the constructor passes its address, and it
    // is destroyed only after the window.
    widgets::RecordingMessageBoxes boxes;
    // A QPointer turns null once the window is destroyed by any path, which the destructor relies
    // on.
    QPointer<TfrmAct1N> window;
};

// Answers the file chooser, once it shows, with a name and "Ok" or "Отмена".
void answerChooser(const QString& name, bool ok) {
    // The click that opens the chooser does not return until the modal chooser closes, so the
    // answer has to come from this timer, which ticks every 10 ms inside the chooser's event loop.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, name, ok] {
        // Ticks before the chooser shows, or while another modal widget is on top, do nothing and
        // wait for the next tick.
        auto* chooser = qobject_cast<TfrmSelectDir*>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        // Stopping before answering keeps a later tick from answering a second chooser;
        // deleteLater frees the timer once control is back in the event loop.
        timer->stop();
        timer->deleteLater();
        // The name is written before the button is clicked, so the chooser reads it when it
        // accepts.
        chooser->Edit1->setText(name);
        (ok ? chooser->OkBtn : chooser->CancelBtn)->click();
    });
    timer->start(10);
}

// Reads at most size bytes, fewer for a shorter file; a file that cannot be opened gives an empty
// array, so a comparison with the expected bytes fails instead of crashing.
QByteArray head(const QString& path, int size) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(size) : QByteArray();
}

// Disk files whose copy of one file fails half-way, as a full disk would make it.
class FailingFiles : public files::DiskFiles {
public:
    // The base class is built with false as its argument; every write that does not match failFor
    // goes to the base write.
    FailingFiles() : files::DiskFiles(false) {}
    // Part of a file name; each write to a file whose name contains it fails, and an empty value
    // lets every write through.
    QString failFor;

protected:
    // For a matching file only half of the bytes of this call reach the disk before failure is
    // reported, so a partial file exists and the caller must remove it; exportForThePortal checks
    // that no such file remains in the outgoing folder.
    bool write(QFileDevice& file, const char* data, qint64 size) override {
        if (!failFor.isEmpty() && file.fileName().contains(failFor)) {
            file.write(data, size / 2);
            return false;
        }
        return files::DiskFiles::write(file, data, size);
    }
};

} // namespace

// Most test functions open windows over the shared generated sample and only read it;
// exportForThePortal builds a sample of its own because it changes marks in the database.
class TestWindow : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Folder of the sample built once in initTestCase and shared by every test that only reads it.
    QString generated_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        generated_ = dir_.filePath(QStringLiteral("generated"));
        // Four hundred documents give the formation more than a hundred rows, which
        // formationAndFilters requires.
        sampledb::Options options;
        options.documents = 400;
        options.today = kToday;
        sampledb::create(generated_, options);
    }

    // A window over the generated folder opens with no message box, the period from the first of
    // the current month to today, and the paths taken from the configuration files.
    void startShowsThisMonth() {
        Session s(generated_);
        QVERIFY(s.boxes.boxes.isEmpty());
        // The real current date is used here, not kToday: the window fills its date boxes from the
        // clock.
        const QDate today = QDate::currentDate();
        QCOMPARE(s.window->edFirst->text(), dateText(QDate(today.year(), today.month(), 1)));
        QCOMPARE(s.window->edSecond->text(), dateText(today));
        QCOMPARE(s.window->FirstPicker->date(), QDate(today.year(), today.month(), 1));
        QCOMPARE(s.window->windowTitle(), QStringLiteral("Сверка с ЭСЧФ"));
        QVERIFY(s.window->CheckBox1->isChecked());
        QVERIFY(!s.window->CheckBox2->isChecked());
        QVERIFY(s.window->PredprComBox->count() > 0);
        QVERIFY(s.window->partnerKey().isNull());
        QCOMPARE(s.window->Path, generated_ + QStringLiteral("/incoming/"));
        QCOMPARE(s.window->Path3, generated_ + QStringLiteral("/outgoing/"));
        // The grid has no footer and titles of three lines.
        QVERIFY(!s.window->DBGridEh1->isFooterVisible());
        QCOMPARE(s.window->DBGridEh1->titleLineCount(), 3);
        // Twelve visible fields; filterBeforeTheFirstFormation checks that a filter keeps the same
        // number.
        QCOMPARE(s.window->DBGridEh1->visibleFields().size(), 12);
    }

    // With no configuration files there is exactly one error box naming the connection file, the
    // window still shows, its date boxes and partner box stay empty, and a formation then stops at
    // the date check with the dates warning.
    void missingConnectionFileShownOnce() {
        QTemporaryDir empty;
        Session s(empty.path());
        QCOMPARE(s.boxes.boxes.size(), 1);
        QCOMPARE(s.boxes.boxes[0].kind, Kind::Error);
        QVERIFY(s.boxes.boxes[0].text.contains(QStringLiteral("BuhConnect.ini")));
        QVERIFY(s.window->isVisible());
        QVERIFY(s.window->edFirst->text().isEmpty());
        QVERIFY(s.window->edSecond->text().isEmpty());
        QCOMPARE(s.window->PredprComBox->count(), 0);
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QCOMPARE(s.boxes.texts(Kind::Warning),
                 QStringList{QStringLiteral("Неверно заданы даты !")});
    }

    // Anything but digits is dropped and a dot is added after the day and after the month as they
    // fill, so the typed text "1510" shows as "15.10.".
    void dateBoxTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("eight digits") << "01032025"
                                      << "01.03.2025";
        QTest::newRow("letters, slash and dot dropped") << "0a1/.0x3.2025"
                                                        << "01.03.2025";
        QTest::newRow("day only") << "15"
                                  << "15.";
        QTest::newRow("day and month") << "1510"
                                       << "15.10.";
    }
    void dateBoxTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Session s(generated_);
        QVERIFY(s.activate());
        s.window->edFirst->clear();
        s.window->edFirst->setFocus();
        QTest::keyClicks(s.window->edFirst, typed);
        QCOMPARE(s.window->edFirst->text(), shown);
        // The cursor ends after the last character, so the dots the box inserts never leave it
        // behind; size() is cast because it is not an int.
        QCOMPARE(s.window->edFirst->cursorPosition(), int(shown.size()));
    }

    // Backspace over the dot after the day or the month brings it back at once; a digit
    // before it goes as ever.
    void backspaceOverADot() {
        Session s(generated_);
        QVERIFY(s.activate());
        QLineEdit* box = s.window->edSecond;
        box->clear();
        box->setFocus();
        QTest::keyClicks(box, "1503");
        QCOMPARE(box->text(), QStringLiteral("15.03."));
        // The cursor stands after the second dot, so Backspace would remove that dot, and the box
        // puts it straight back.
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("15.03."));
        box->clear();
        QTest::keyClicks(box, "15");
        QCOMPARE(box->text(), QStringLiteral("15."));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("15."));
        // A digit typed after the dot is an ordinary character, so the next Backspace removes it
        // and leaves the dot.
        QTest::keyClicks(box, "0");
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("15."));
        // In a full date the last character is a digit, so Backspace removes it as usual.
        box->setText(QStringLiteral("15.03.2026"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text(), QStringLiteral("15.03.202"));
    }

    // A date picked in a calendar overwrites the box; typing leaves the picker alone.
    void pickerWritesItsBox() {
        Session s(generated_);
        // Setting a picker's date writes it into its box in day.month.year form.
        s.window->SecPicker->setDate(QDate(2026, 2, 14));
        QCOMPARE(s.window->edSecond->text(), QStringLiteral("14.02.2026"));
        // The other direction does not hold: a text written into the box leaves the picker's date
        // as it was.
        s.window->edSecond->setText(QStringLiteral("01.01.2026"));
        QCOMPARE(s.window->SecPicker->date(), QDate(2026, 2, 14));
    }

    void wrongDates_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("formed");
        // Empty and reversed periods are refused with the dates warning, while a period whose
        // first and last day are equal forms, so the check lets the first day equal the last.
        QTest::newRow("first empty") << ""
                                     << "20.03.2026" << false;
        QTest::newRow("last empty") << "01.01.2026"
                                    << "" << false;
        QTest::newRow("reversed") << "20.03.2026"
                                  << "19.03.2026" << false;
        QTest::newRow("one day") << "20.03.2026"
                                 << "20.03.2026" << true;
    }
    void wrongDates() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, formed);
        Session s(generated_);
        s.setPeriod(first, last);
        // The spy is made after setPeriod, so it counts only the reload that follows the click,
        // which comes once whether the dates were accepted or refused.
        QSignalSpy reloaded(s.window.data(), &TfrmAct1N::GridReloaded);
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QCOMPARE(s.window->data().formed(), formed);
        QCOMPARE(s.boxes.texts(Kind::Warning),
                 formed ? QStringList() : QStringList{QStringLiteral("Неверно заданы даты !")});
        // When refused, the warning is the only box recorded, so the first box is the one whose
        // caption is checked.
        if (!formed)
            QCOMPARE(s.boxes.boxes[0].caption, QStringLiteral("Предупреждение"));
        // The grid is shown again in every case.
        QCOMPARE(reloaded.count(), 1);
    }

    // A text that is no date is reported with its own text, and nothing else happens.
    void textThatIsNoDate() {
        Session s(generated_);
        // The first text names a day its month does not have, so it is no date at all. Unlike a
        // reversed period, this gives an error box quoting the text, with no reload and no
        // formation.
        s.setPeriod(QStringLiteral("31.02.2026"), QStringLiteral("20.03.2026"));
        QSignalSpy reloaded(s.window.data(), &TfrmAct1N::GridReloaded);
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QCOMPARE(s.boxes.texts(Kind::Error).size(), 1);
        QVERIFY(s.boxes.texts(Kind::Error)[0].contains(QStringLiteral("31.02.2026")));
        QCOMPARE(reloaded.count(), 0);
        QVERIFY(!s.window->data().formed());
    }

    // Before the first formation a filter shows an empty grid, whatever other windows formed.
    void filterBeforeTheFirstFormation() {
        // A second window forms on the same sample first; the new window must still show no rows,
        // so each window's working result is its own.
        Session other(generated_);
        other.setPeriod(QStringLiteral("01.01.2026"), QStringLiteral("20.03.2026"));
        QTest::mouseClick(other.window->FormBtn, Qt::LeftButton);
        QVERIFY(other.shownRows() > 0);
        Session s(generated_);
        // A filter click before any formation raises no box and shows nothing, and the grid keeps
        // its twelve fields.
        QTest::mouseClick(s.window->CheckBox2, Qt::LeftButton);
        QVERIFY(s.boxes.boxes.isEmpty());
        QCOMPARE(s.shownRows(), 0);
        QCOMPARE(s.window->DBGridEh1->visibleFields().size(), 12);
    }

    void formationAndFilters() {
        Session s(generated_);
        s.setPeriod(QStringLiteral("01.01.2026"), QStringLiteral("20.03.2026"));
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QVERIFY2(s.boxes.boxes.isEmpty(), qPrintable(s.boxes.texts().join('\n')));
        const int all = s.count();
        // Rows whose difference without tax or tax difference is non-zero; IsNull counts a missing
        // value as 0.
        const int differing =
            s.count(QStringLiteral("IsNull(RasBezNDS, 0) <> 0 OR IsNull(RasNDS, 0) <> 0"));
        QVERIFY(all > 100);
        QVERIFY(differing > 0 && differing < all);
        QCOMPARE(s.shownRows(), all);
        // Notes of the host program's services are part of it.
        QVERIFY(s.count(QStringLiteral("VidDoc = 6")) > 0);

        // The two boxes act as a pair: checking one unchecks the other, and unchecking the only
        // checked one checks the other, so exactly one filter is always in force.
        QTest::mouseClick(s.window->CheckBox2, Qt::LeftButton);
        QVERIFY(!s.window->CheckBox1->isChecked());
        QCOMPARE(s.shownRows(), differing);
        // Unchecking the one checked box checks the other.
        QTest::mouseClick(s.window->CheckBox2, Qt::LeftButton);
        QVERIFY(s.window->CheckBox1->isChecked());
        QCOMPARE(s.shownRows(), all);
        QTest::mouseClick(s.window->CheckBox1, Qt::LeftButton);
        QVERIFY(s.window->CheckBox2->isChecked());
        QCOMPARE(s.shownRows(), differing);
    }

    // A partner narrows the formation; Delete in the partner box empties the choice.
    void partnerAndDelete() {
        Session s(generated_);
        QVERIFY(s.activate());
        s.setPeriod(QStringLiteral("01.01.2026"), QStringLiteral("20.03.2026"));
        // The partner set here is stored as the window's partner key and narrows the next
        // formation.
        s.window->setPartnerKey(sampledb::ref::kPartner);
        QCOMPARE(s.window->partnerKey().toInt(), sampledb::ref::kPartner);
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        const int partnerRows = s.count();
        // The literal 101 has to equal sampledb::ref::kPartner for this count to match all the
        // partner's rows.
        QCOMPARE(s.count(QStringLiteral("IsNull(IdPlat, IdPlatsf) = 101")), partnerRows);
        s.window->PredprComBox->setFocus();
        // Delete in the partner box clears the key, so the next formation covers every partner and
        // finds more rows.
        QTest::keyClick(s.window->PredprComBox, Qt::Key_Delete);
        QVERIFY(s.window->partnerKey().isNull());
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        QVERIFY(s.count() > partnerRows);
    }

    // The finder of "Поиск предприятия" chooses the partner of the window's partner box.
    void finderChoosesThePartner() {
        // The configuration folder is switched after the window is built, so the window keeps the
        // generated configuration while the finder, opened later, sees only this empty temporary
        // folder.
        QTemporaryDir history;
        Session s(generated_);
        qputenv(config::kConfigDirVariable, history.path().toLocal8Bit());
        QTest::mouseClick(s.window->FindBtn, Qt::LeftButton);
        TFindPredprForm* finder = s.window->finder();
        QVERIFY(finder);
        QVERIFY(finder->isVisible());
        QVERIFY(finder->windowFlags() & Qt::WindowStaysOnTopHint);
        // The search text is part of the name of kPartner2's partner; finding it sets both the
        // window's partner key and the partner box text, without any message box.
        finder->FindPredprBox->setEditText(QStringLiteral("молочный"));
        QTest::mouseClick(finder->FindBtn, Qt::LeftButton);
        QCOMPARE(s.window->partnerKey().toInt(), sampledb::ref::kPartner2);
        QCOMPARE(s.window->PredprComBox->currentText(),
                 QStringLiteral("ОАО \"Гродненский молочный двор\""));
        QVERIFY(s.boxes.boxes.isEmpty());
    }

    // Enter moves on; a key on "В Excel" or the portal button runs the formation instead.
    void keys() {
        Session s(generated_);
        QVERIFY(s.activate());
        s.setPeriod(QStringLiteral("01.03.2026"), QStringLiteral("20.03.2026"));
        s.window->edFirst->setFocus();
        // Return in the first date box moves the focus to the second instead of starting anything.
        QTest::keyClick(s.window->edFirst, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), s.window->edSecond);

        // The outgoing files are counted first; a key on either export button must not add to
        // them.
        const int outgoing = int(QDir(generated_ + "/outgoing").entryList(QDir::Files).size());
        for (int which = 1; which <= 2; ++which) {
            Session fresh(generated_);
            QVERIFY(fresh.activate());
            fresh.setPeriod(QStringLiteral("01.03.2026"), QStringLiteral("20.03.2026"));
            // Pass 1 tries the Excel button, pass 2 the portal button, each in a fresh window that
            // has not formed yet.
            QPushButton* button = which == 1 ? fresh.window->BitBtn1 : fresh.window->BitBtn2;
            // A chooser that opened after all is closed again, and seen.
            bool chooserSeen = false;
            // Any modal dialog that opens is rejected at once, so a chooser opened by mistake
            // cannot hang the test, and chooserSeen then makes it fail.
            QTimer closer;
            connect(&closer, &QTimer::timeout, [&] {
                if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                    chooserSeen = true;
                    d->reject();
                }
            });
            closer.start(10);
            button->setFocus();
            // Any key on these buttons runs the formation and nothing else: no box, no chooser and
            // no new file.
            QTest::keyClick(button, Qt::Key_A);
            QVERIFY(fresh.window->data().formed());
            QVERIFY(fresh.boxes.boxes.isEmpty());
            QVERIFY(!chooserSeen);
            QCOMPARE(QDir(generated_ + "/outgoing").entryList(QDir::Files).size(), outgoing);
        }
        // Plain Enter on "Формирование" is its click.
        s.window->FormBtn->setFocus();
        // Return on the formation button acts as its click.
        QTest::keyClick(s.window->FormBtn, Qt::Key_Return);
        QVERIFY(s.window->data().formed());
    }

    // ".xls" is appended unless the name already ends in ".xlsx"; the check is case-sensitive, so
    // a name ending in capital ".XLS" still gets ".xls", and an empty name becomes ".xls". The
    // expected first bytes tell which file format was written.
    void excelFileNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("magic");
        const QByteArray biff("\xD0\xCF\x11\xE0", 4), zip("PK");
        QTest::newRow("no extension") << "report"
                                      << "report.xls" << biff;
        QTest::newRow("xlsx kept") << "report.xlsx"
                                   << "report.xlsx" << zip;
        QTest::newRow("capitals") << "report.XLS"
                                  << "report.XLS.xls" << biff;
        QTest::newRow("folder alone") << ""
                                      << ".xls" << biff;
    }
    void excelFileNames() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(QByteArray, magic);
        // The name rule is checked on its own first, then through a real formation, chooser and
        // file.
        QCOMPARE(excelFileName(typed), written);
        QTemporaryDir out;
        Session s(generated_);
        s.setPeriod(QStringLiteral("01.03.2026"), QStringLiteral("20.03.2026"));
        QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
        // The answer is armed before the click, because the click waits inside the modal chooser.
        answerChooser(out.path() + QLatin1Char('/') + typed, true);
        QTest::mouseClick(s.window->BitBtn1, Qt::LeftButton);
        QCOMPARE(s.boxes.texts(Kind::Information),
                 QStringList{QStringLiteral("Выгрузка в Excel завершена !!!")});
        // The completion message carries an empty caption.
        QCOMPARE(s.boxes.boxes.last().caption, QString());
        // Hidden is listed too, because the name made from an empty input starts with a dot.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
        QCOMPARE(head(out.filePath(written), int(magic.size())), magic);
    }

    // Cancelling the chooser writes no file and shows no message, even though nothing was formed
    // before the click.
    void excelCancelled() {
        QTemporaryDir out;
        Session s(generated_);
        answerChooser(out.filePath(QStringLiteral("report")), false);
        QTest::mouseClick(s.window->BitBtn1, Qt::LeftButton);
        QVERIFY(s.boxes.boxes.isEmpty());
        QVERIFY(QDir(out.path()).entryList(QDir::Files).isEmpty());
    }

    // The export for the portal on real folders: an agreeing invoice's file is copied and
    // stays where it was, one without a file is marked all the same, one whose copy fails
    // leaves nothing behind, is named in one message and stays unmarked with its document,
    // one that differs is neither copied nor marked. The grid's filter plays no part.
    void exportForThePortal() {
        using namespace sampledb::ref;
        // A sample of its own, since the export marks documents and invoices and would alter the
        // shared sample.
        QTemporaryDir folder;
        const QString sample = folder.filePath(QStringLiteral("sample"));
        sampledb::create(sample);
        const QString setupName = QStringLiteral("quillet-window-setup");
        // A second connection of the test's own, used to build the case rows and later to read the
        // marks.
        QSqlDatabase setup = sampledb::open(sample, setupName);
        sampledb::CaseRows rows(setup);
        const QDate day(2025, 3, 10);
        // Four goods documents and invoices for one partner with equal amounts, except the fourth
        // invoice, whose last amount is 25 where its document has 20, so only that case differs.
        const int docCopied = rows.goods(kPartner, "1", day, 100, 20);
        const QString copied = rows.invoice(kPartner, 1, "1", day, 100, 20);
        const int docMissing = rows.goods(kPartner, "2", day, 100, 20);
        // No file is written for this invoice, so it is the case without a file.
        rows.invoice(kPartner, 2, "2", day, 100, 20);
        const int docFailing = rows.goods(kPartner, "3", day, 100, 20);
        const QString failing = rows.invoice(kPartner, 3, "3", day, 100, 20);
        const int docDiffering = rows.goods(kPartner, "4", day, 100, 20);
        const QString differing = rows.invoice(kPartner, 4, "4", day, 100, 25);
        const QString incoming = sample + QStringLiteral("/incoming/");
        const QString outgoing = sample + QStringLiteral("/outgoing/");
        // Each file is long and ends in its own invoice number, so a copy that is cut short or
        // taken from the wrong invoice fails the comparison.
        for (const QString& nsf : {copied, failing, differing}) {
            QFile f(incoming + invoice::fileName(nsf));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(100000, 'x') + nsf.toLatin1());
        }

        // Declared outside the block so it outlives the window it is handed to, which is destroyed
        // when the block ends.
        FailingFiles files;
        // Only writes to a file whose name contains the failing invoice's file name break
        // half-way.
        files.failFor = invoice::fileName(failing);
        {
            Session s(sample);
            s.window->setFileOperations(&files);
            s.setPeriod(QStringLiteral("01.03.2025"), QStringLiteral("31.03.2025"));
            QTest::mouseClick(s.window->FormBtn, Qt::LeftButton);
            // The filter leaves only the differing row in view, yet the export still handles all
            // four cases.
            QTest::mouseClick(s.window->CheckBox2, Qt::LeftButton);
            QCOMPARE(s.shownRows(), 1);
            QSignalSpy reloaded(s.window.data(), &TfrmAct1N::GridReloaded);
            // A second press gives the same outcome: the agreeing file is copied again although
            // already marked, and the failing one is reported again.
            for (int press = 1; press <= 2; ++press) {
                // Removing the copy before each press makes every press write it anew; the listing
                // then holds only that file, so the failed half-copy was removed.
                QFile::remove(outgoing + invoice::fileName(copied));
                s.boxes.boxes.clear();
                QTest::mouseClick(s.window->BitBtn2, Qt::LeftButton);
                QCOMPARE(QDir(outgoing).entryList(QDir::Files | QDir::Hidden),
                         QStringList{invoice::fileName(copied)});
                // 200000 is more than either file holds, so the whole files are compared.
                QCOMPARE(head(outgoing + invoice::fileName(copied), 200000),
                         head(incoming + invoice::fileName(copied), 200000));
                QVERIFY(QFile::exists(incoming + invoice::fileName(copied)));
                QCOMPARE(s.boxes.boxes.size(), 1);
                QCOMPARE(s.boxes.boxes[0].kind, Kind::Warning);
                QVERIFY(s.boxes.boxes[0].text.contains(failing));
                QVERIFY(!s.boxes.boxes[0].text.contains(copied));
            }
            // The export never reloads the grid.
            QCOMPARE(reloaded.count(), 0);
        }
        // The marks are read after the window has gone, through the setup connection.
        auto goodsMarked = [&](int idDoc) {
            return rows.scalar("SELECT sv FROM tbTovOt WHERE IdDoc = :d", {{"d", idDoc}}).toInt();
        };
        // The literal 101 again has to equal kPartner for these rows to be the case invoices.
        auto invoiceMarked = [&](int number) {
            return rows
                .scalar(
                    "SELECT sv FROM MainDataBase..invoices WHERE IdSender = 101 AND Number = :n",
                    {{"n", number}})
                .toInt();
        };
        QCOMPARE(goodsMarked(docCopied), 1);
        QCOMPARE(invoiceMarked(1), 1);
        QCOMPARE(goodsMarked(docMissing), 1);
        QCOMPARE(invoiceMarked(2), 1);
        QCOMPARE(goodsMarked(docFailing), 0);
        QCOMPARE(invoiceMarked(3), 0);
        QCOMPARE(goodsMarked(docDiffering), 0);
        QCOMPARE(invoiceMarked(4), 0);
        // Every handle to the setup connection, including the one the case rows hold, is dropped
        // before it is closed by name.
        setup = QSqlDatabase();
        rows.useConnection(QSqlDatabase());
        db::closeConnection(setupName);
    }
};

// Builds the application object the widgets need and runs each private slot as a test, the
// data-driven ones once per data row.
QTEST_MAIN(TestWindow)
#include "test_window.moc"
