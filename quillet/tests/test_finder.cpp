// The partner finder with its history file, the combo-box history and the Excel file chooser.
#include "tests/batchfixture.h"

#include "window/combohistory.h"
#include "window/tfindpredprform.h"
#include "window/tfrmselectdir.h"

#include "config/configfiles.h"
#include "data/folders.h"
#include "data/historyfile.h"
#include "lib/referencedata.h"
#include "widgets/recordingmessageboxes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace quillet;
using Kind = widgets::MessageBoxes::Kind;

namespace {

// Gives an empty array both when the file is empty and when it cannot be opened, so tests that
// must tell the two apart also check QFile::exists.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate drops any earlier content, so the file holds exactly these bytes. If the open fails,
// QVERIFY returns from this helper only; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Items in the box's own order, so comparisons also check how loading or saving sorted them.
QStringList itemsOf(const QComboBox& box) {
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

// A finder over a fixture, its history in a folder of its own.
struct Finder {
    // The config folder variable is pointed at this object's own temporary folder before the form
    // is built, so the form reads and creates FindPredprBox.txt there. The owner is shown first,
    // giving the form a parent window that can take the activation from it. Each id the form
    // reports as chosen is appended to chosen.
    Finder() {
        qputenv(config::kConfigDirVariable, history.path().toLocal8Bit());
        owner.show();
        form = new TFindPredprForm(
            fixture.data().connection(), &boxes, [this](int id) { chosen << id; }, &owner);
        form->show();
    }
    // If the form has already destroyed itself on close or deactivation, the QPointer is null and
    // nothing is deleted. This body runs before the members are destroyed, so the form goes while
    // the fixture's connection and owner still exist.
    ~Finder() { delete form.data(); }

    // Each click moves the search one match further.
    void press() { QTest::mouseClick(form->FindBtn, Qt::LeftButton); }
    // The found organisation's name, or kNotFound once the matches run out.
    QString status() const { return form->PredprStText->text(); }
    // The file name is the combo box's object name plus ".txt", as Box.txt in
    // emptyAndMissingHistory also shows.
    QString historyFile() const { return history.filePath(QStringLiteral("FindPredprBox.txt")); }

    // Declared first, so the folder is removed only after every other member is gone.
    QTemporaryDir history;
    BatchFixture fixture;
    widgets::RecordingMessageBoxes boxes;
    QWidget owner;
    QPointer<TFindPredprForm> form;
    QList<int> chosen;
};

// Status text shown when a press finds no further match.
const QString kNotFound = QStringLiteral("Предприятие не найдено");

} // namespace

class TestFinder : public QObject {
    Q_OBJECT

private slots:
    // With no history file, opening the form creates an empty one and leaves the list empty; the
    // attribute box starts on the name and the window at a fixed place.
    void missingHistoryIsMadeEmpty() {
        Finder f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Найти"));
        QCOMPARE(f.form->FindPredprBox->count(), 0);
        QVERIFY(QFile::exists(f.historyFile()));
        QCOMPARE(bytesOf(f.historyFile()), QByteArray());
        QCOMPARE(f.form->ComBox->currentText(), QStringLiteral("Наименование"));
        QCOMPARE(f.form->geometry().topLeft(), QPoint(406, 199));
    }

    // The item already in the box is dropped, and the CRLF-separated lines of the file become the
    // items in sorted order.
    void historyIsLoadedSorted() {
        QTemporaryDir dir;
        qputenv(config::kConfigDirVariable, dir.path().toLocal8Bit());
        writeBytes(dir.filePath("FindPredprBox.txt"), "вектор\r\nАльфа\r\nберкут\r\n");
        QComboBox box;
        box.setObjectName(QStringLiteral("FindPredprBox"));
        box.addItem(QStringLiteral("прежний"));
        LoadComboHistory(&box);
        QCOMPARE(itemsOf(box), QStringList({"Альфа", "беркут", "вектор"}));
    }

    // A history file that exists but is empty empties the list; a missing one leaves it.
    void emptyAndMissingHistory() {
        // The first load finds no file, so it keeps the item and creates an empty file; the second
        // load reads that empty file and clears the list.
        QTemporaryDir dir;
        qputenv(config::kConfigDirVariable, dir.path().toLocal8Bit());
        QComboBox box;
        box.setObjectName(QStringLiteral("Box"));
        box.addItem(QStringLiteral("прежний"));
        LoadComboHistory(&box);
        QCOMPARE(itemsOf(box), QStringList{"прежний"});
        QVERIFY(QFile::exists(dir.filePath("Box.txt")));
        LoadComboHistory(&box);
        QCOMPARE(itemsOf(box), QStringList());
    }

    // Lower-case "вектор" is added beside "Вектор", so the match is case-sensitive. Empty text
    // writes nothing, and the file keeps its "stale" content.
    void saving_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("written");
        QTest::newRow("empty text") << "" << QStringList({"Альфа", "Вектор"}) << false;
        QTest::newRow("already there") << "Вектор" << QStringList({"Альфа", "Вектор"}) << true;
        QTest::newRow("other case")
            << "вектор" << QStringList({"Альфа", "Вектор", "вектор"}) << true;
        QTest::newRow("new, sorted in")
            << "Беркут" << QStringList({"Альфа", "Беркут", "Вектор"}) << true;
    }
    // "stale" is written first, so a row that saves nothing still has content to compare against.
    void saving() {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QFETCH(bool, written);
        QTemporaryDir dir;
        qputenv(config::kConfigDirVariable, dir.path().toLocal8Bit());
        const QString path = dir.filePath("FindPredprBox.txt");
        writeBytes(path, "stale");
        QComboBox box;
        box.setEditable(true);
        box.setObjectName(QStringLiteral("FindPredprBox"));
        box.addItems({QStringLiteral("Альфа"), QStringLiteral("Вектор")});
        box.setEditText(text);
        // True only for the exact item "Вектор", before saving adds anything.
        QCOMPARE(ComboHasItem(text, &box), text == QStringLiteral("Вектор"));
        SaveComboHistory(&box);
        QCOMPARE(itemsOf(box), items);
        QStringList lines;
        for (const QString& item : items)
            lines << item + QStringLiteral("\r\n");
        // The expected file is each item followed by CRLF, passed through the local encoding the
        // same way the saver encodes it.
        QCOMPARE(bytesOf(path),
                 written ? config::decodeLocal(lines.join(QString()).toLocal8Bit()).toLocal8Bit()
                         : QByteArray("stale"));
        // The file exists in every row, holding "stale" at least, so readHistory returns a value;
        // its list is compared only when the save wrote one.
        const std::optional<QStringList> read = readHistory(path);
        QVERIFY(read);
        if (written)
            QCOMPARE(*read, items);
    }

    // The focus reaching the search button by the keyboard checks the input, without a search.
    void emptyTextWarnsWithoutSearch() {
        // Tab from the empty text box moves focus to the search button. That raises the warning
        // through the recording boxes, and no search query is opened. A later press warns a second
        // time and still opens nothing.
        Finder f;
        QApplication::setActiveWindow(f.form);
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        f.form->FindPredprBox->setFocus();
        QTest::keyClick(f.form->FindPredprBox, Qt::Key_Tab);
        QTRY_COMPARE(f.boxes.texts(Kind::Warning),
                     QStringList{QStringLiteral("Указаны не все реквизиты!")});
        QCOMPARE(f.boxes.boxes[0].caption, QStringLiteral("Предупреждение"));
        QVERIFY(!f.form->search().isOpen());
        f.press();
        QCOMPARE(f.boxes.texts(Kind::Warning).size(), 2);
        QVERIFY(!f.form->search().isOpen());
        QVERIFY(f.chosen.isEmpty());
    }

    // Two matches: the first, the second, "not found", then the first again; by name whatever
    // the attribute says, and without regard to case.
    void walkThroughMatches_data() {
        // The second row names the taxpayer-number attribute and types capitals, yet still finds
        // the same two organisations by name.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("attribute");
        QTest::newRow("name") << "двор"
                              << "Наименование";
        QTest::newRow("capitals, taxpayer number named") << "ДВОР"
                                                         << "УНН";
    }
    // Four presses give match, match, not found, then the first match again. The id list gets only
    // three entries because "not found" chooses nothing.
    void walkThroughMatches() {
        QFETCH(QString, text);
        QFETCH(QString, attribute);
        Finder f;
        f.form->ComBox->setEditText(attribute);
        f.form->FindPredprBox->setEditText(text);
        f.press();
        QCOMPARE(f.status(), QStringLiteral("ОАО \"Гродненский молочный двор\""));
        f.press();
        QCOMPARE(f.status(), QStringLiteral("ООО \"Соседний двор\""));
        f.press();
        QCOMPARE(f.status(), kNotFound);
        f.press();
        QCOMPARE(f.status(), QStringLiteral("ОАО \"Гродненский молочный двор\""));
        using namespace sampledb::ref;
        QCOMPARE(f.chosen, QList<int>({kPartner2, kOtherRecipient, kPartner2}));
        QVERIFY(f.boxes.boxes.isEmpty());
    }

    // A changed text starts with the first match again.
    void changedTextStartsOver() {
        // After two presses, a shorter text restarts at the first match. Changing only the
        // attribute closes the search query.
        Finder f;
        f.form->FindPredprBox->setEditText(QStringLiteral("двор"));
        f.press();
        f.press();
        f.form->FindPredprBox->setEditText(QStringLiteral("дво"));
        f.press();
        QCOMPARE(f.status(), QStringLiteral("ОАО \"Гродненский молочный двор\""));
        f.form->ComBox->setEditText(QStringLiteral("ОКПО"));
        QVERIFY(!f.form->search().isOpen());
    }

    // Repeated presses on a text with no match keep showing kNotFound and never choose anything.
    void noMatch() {
        Finder f;
        f.form->FindPredprBox->setEditText(QStringLiteral("нет такого"));
        for (int press = 0; press < 2; ++press) {
            f.press();
            QCOMPARE(f.status(), kNotFound);
        }
        QVERIFY(f.chosen.isEmpty());
    }

    // Banks, branches paid by another and the own company are never found.
    void onlyThePartnerBoxesOrganisations() {
        // Among the organisations named with "Альфа", only kPartner is offered; the second press
        // already finds nothing.
        Finder f;
        f.form->FindPredprBox->setEditText(QStringLiteral("Альфа"));
        f.press();
        f.press();
        QCOMPARE(f.chosen, QList<int>{sampledb::ref::kPartner});
        QCOMPARE(f.status(), kNotFound);
    }

    // Closing writes the typed text to the history, and the form destroys itself, which nulls the
    // QPointer.
    void closingSavesTheHistory() {
        Finder f;
        f.form->FindPredprBox->setEditText(QStringLiteral("двор"));
        f.form->close();
        QTRY_VERIFY(f.form.isNull());
        QCOMPARE(readHistory(f.historyFile()).value(), QStringList{"двор"});
    }

    // Another window of the program taking the activation destroys the finder unsaved.
    void deactivationDestroysWithoutSaving() {
        // Activating the owner destroys the form. The history file stays as empty as it was when
        // the form opened.
        Finder f;
        QApplication::setActiveWindow(f.form);
        QVERIFY(QTest::qWaitForWindowActive(f.form));
        f.form->FindPredprBox->setEditText(QStringLiteral("двор"));
        QApplication::setActiveWindow(&f.owner);
        QTRY_VERIFY(f.form.isNull());
        QCOMPARE(bytesOf(f.historyFile()), QByteArray());
    }

    // The edit shows the current folder with a trailing separator. The drive box lists the native
    // root and starts on it.
    void chooserStartsInTheCurrentFolder() {
        TfrmSelectDir chooser;
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Выбор или ввод имени файла Excel"));
        QCOMPARE(chooser.Edit1->text(), withSeparator(QDir::currentPath()));
        QVERIFY(chooser.DriveComboBox1->findText(QDir::toNativeSeparators(QDir::rootPath())) >= 0);
        QCOMPARE(chooser.DriveComboBox1->currentText(), QDir::toNativeSeparators(QDir::rootPath()));
    }

    // Picking a folder gives the folder and a separator, clicking a file its full name; only
    // Excel files are listed.
    void chooserFollowsFolderAndFile() {
        // The folder name has spaces and Cyrillic letters. Of the four files, only .xls in either
        // case is listed and .xlsx is not. Clicking the second item puts its full native path into
        // the edit, and typed text survives OK.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("Отчёты за март"));
        const QString reports = dir.filePath(QStringLiteral("Отчёты за март"));
        for (const char* name : {"a.xls", "B.XLS", "c.xlsx", "d.txt"})
            writeBytes(QDir(reports).filePath(QString::fromLatin1(name)), "x");
        TfrmSelectDir chooser;
        chooser.setDirectory(dir.path());
        QTreeWidgetItem* sub = nullptr;
        for (QTreeWidgetItem* item : chooser.DirectoryListBox1->findItems(
                 QStringLiteral("Отчёты за март"), Qt::MatchExactly | Qt::MatchRecursive))
            sub = item;
        QVERIFY(sub);
        emit chooser.DirectoryListBox1->itemActivated(sub, 0);
        QCOMPARE(chooser.Edit1->text(), withSeparator(reports));
        QStringList files;
        for (int i = 0; i < chooser.FileListBox1->count(); ++i)
            files << chooser.FileListBox1->item(i)->text();
        QCOMPARE(files, QStringList({"a.xls", "B.XLS"}));
        QListWidgetItem* b = chooser.FileListBox1->item(1);
        const QRect place = chooser.FileListBox1->visualItemRect(b);
        QTest::mouseClick(chooser.FileListBox1->viewport(), Qt::LeftButton, {}, place.center());
        QCOMPARE(chooser.Edit1->text(),
                 QDir::toNativeSeparators(reports + QStringLiteral("/B.XLS")));
        // The user may type over it.
        chooser.Edit1->setText(QStringLiteral("итог"));
        QTest::mouseClick(chooser.OkBtn, Qt::LeftButton);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(chooser.Edit1->text(), QStringLiteral("итог"));
    }

    // The tree shows the way from the root down to the current folder.
    void chooserTreeFromTheRoot() {
        // The tree has a single top-level item, the root. The current item stores the folder's
        // native path in UserRole. Activating drive 0 makes the drive's text the directory.
        QTemporaryDir dir;
        TfrmSelectDir chooser;
        chooser.setDirectory(dir.path());
        QCOMPARE(chooser.DirectoryListBox1->topLevelItemCount(), 1);
        QCOMPARE(chooser.DirectoryListBox1->topLevelItem(0)->text(0),
                 QDir::toNativeSeparators(QDir::rootPath()));
        QCOMPARE(chooser.DirectoryListBox1->currentItem()->data(0, Qt::UserRole).toString(),
                 QDir::toNativeSeparators(dir.path()));
        chooser.DriveComboBox1->setCurrentIndex(0);
        emit chooser.DriveComboBox1->activated(0);
        QCOMPARE(chooser.directory(), chooser.DriveComboBox1->itemText(0));
    }
};

// A full application main, since these tests show widgets and click them.
QTEST_MAIN(TestFinder)
#include "test_finder.moc"
