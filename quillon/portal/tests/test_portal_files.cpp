// The files of the export: the copy that is whole or absent, the decision for one invoice's
// file, the counters, the result message and the protocol file, on real temporary folders.
#include "portal/exportcounts.h"
#include "portal/invoicefiles.h"
#include "portal/protocolfile.h"

#include "files/fileoperations.h"
#include "invoice/invoicenumber.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// Disk files whose copy fails at a chosen step, as a full disk or a lost share would make it.
class FailingFiles : public files::DiskFiles {
public:
    // Step picks the one stage of the copy that fails; with None every override falls through to
    // the real DiskFiles, so one class serves the passing and the failing rows alike.
    enum class Step { None, Write, Sync, Rename };
    Step failAt = Step::None;

protected:
    // On Write it puts the first half of the bytes into the file before reporting failure, so the
    // copy under test is left with a partly written file that it must remove; for about 150 KiB of
    // contents roughly 75 KiB reach the disk.
    bool write(QFileDevice& file, const char* data, qint64 size) override {
        if (failAt == Step::Write) {
            file.write(data, size / 2); // half of it reached the file
            return false;
        }
        return files::DiskFiles::write(file, data, size);
    }
    // Failing only the sync, after every byte was written, shows that a complete but unsynced copy
    // still counts as failed and leaves no trace.
    bool syncFile(QFileDevice& file) override {
        return failAt != Step::Sync && files::DiskFiles::syncFile(file);
    }
    // The failing rename fills the error text, because copyFailsWithoutTrace requires a non-empty
    // error whenever copy returns false; its row has an earlier target, to show that a failed
    // replacement keeps the old file.
    bool rename(const QString& from, const QString& to, QString& error) override {
        if (failAt == Step::Rename) {
            error = QStringLiteral("отказ");
            return false;
        }
        return files::DiskFiles::rename(from, to, error);
    }
};

// Contents larger than one read of the copy, different for every name.
QByteArray contentsOf(const QString& name) {
    // Each line is the name, the size reached so far and a newline, so no two lines repeat and a
    // lost or reordered chunk changes the bytes: "source0\n" is 8 bytes, then "source8\n", then
    // "source16\n".
    QByteArray bytes;
    // The loop stops only past 150 KiB, which the comment above relies on as larger than one read
    // of the copy.
    while (bytes.size() < 150 * 1024)
        bytes += name.toUtf8() + QByteArray::number(bytes.size()) + '\n';
    return bytes;
}

// The checks sit in a void helper because QVERIFY and QCOMPARE return from the enclosing function;
// comparing the written length catches a short write at setup.
void put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A missing file reads as a marker text rather than as empty bytes, so an expected empty content,
// as in protocolFileBytes, cannot pass because the file is absent.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<нет файла>");
}

// Every entry of a folder, hidden ones too.
QStringList entries(const QString& folder) {
    // Listing hidden and system entries, sorted by name, lets a leftover hidden temporary file
    // show up when a folder is compared with its earlier listing.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

const QString kNsf = QStringLiteral("290000101-2025-0000000012");

} // namespace

Q_DECLARE_METATYPE(FailingFiles::Step)
Q_DECLARE_METATYPE(quillon::FileOutcome)

class TestPortalFiles : public QObject {
    Q_OBJECT

private slots:
    void copyIsWholeAndLeavesNothingElse_data();
    void copyIsWholeAndLeavesNothingElse();
    void copyFailsWithoutTrace_data();
    void copyFailsWithoutTrace();
    void copyOfMissingSource();
    void decisionTable_data();
    void decisionTable();
    void emptyFolderNamesNoFolder();
    void protocolLines_data();
    void protocolLines();
    void resultMessages_data();
    void resultMessages();
    void protocolFileBytes();
    void protocolFileReplacedOnlyWhole();
    void protocolMissing();
};

// Three rows: a fresh target, a target that already exists, and a copy made with syncing switched
// off through the DiskFiles constructor flag.
void TestPortalFiles::copyIsWholeAndLeavesNothingElse_data() {
    QTest::addColumn<bool>("earlierTarget");
    QTest::addColumn<bool>("sync");
    QTest::newRow("new file") << false << true;
    QTest::newRow("replaces an earlier one") << true << true;
    QTest::newRow("without syncing") << false << false;
}

void TestPortalFiles::copyIsWholeAndLeavesNothingElse() {
    QFETCH(bool, earlierTarget);
    QFETCH(bool, sync);
    QTemporaryDir in, out;
    const QString source = in.filePath("a.sgn.xml");
    const QString target = out.filePath("a.sgn.xml");
    put(source, contentsOf("source"));
    if (earlierTarget)
        put(target, "earlier");
    // The sync flag goes straight to the DiskFiles constructor, so the "without syncing" row runs
    // the same copy with sync off.
    files::DiskFiles files(sync);
    QString error;
    QVERIFY2(files.copy(source, target, error), qPrintable(error));
    QCOMPARE(read(target), contentsOf("source"));
    QCOMPARE(read(source), contentsOf("source"));
    // The out folder must hold exactly the target name, which shows that the copy leaves no second
    // entry behind, whether or not it replaced an earlier file.
    QCOMPARE(entries(out.path()), QStringList{"a.sgn.xml"});
    QVERIFY(files.exists(target));
    // exists answers false for a folder and for an empty path, and true only for the file itself.
    QVERIFY(!files.exists(out.path())); // a folder is no file
    QVERIFY(!files.exists(QString()));
}

void TestPortalFiles::copyFailsWithoutTrace_data() {
    QTest::addColumn<FailingFiles::Step>("step");
    QTest::addColumn<bool>("earlierTarget");
    QTest::newRow("write, new file") << FailingFiles::Step::Write << false;
    QTest::newRow("write, earlier file") << FailingFiles::Step::Write << true;
    QTest::newRow("sync") << FailingFiles::Step::Sync << false;
    QTest::newRow("rename, earlier file") << FailingFiles::Step::Rename << true;
}

void TestPortalFiles::copyFailsWithoutTrace() {
    QFETCH(FailingFiles::Step, step);
    QFETCH(bool, earlierTarget);
    QTemporaryDir in, out;
    const QString source = in.filePath("a.sgn.xml");
    const QString target = out.filePath("a.sgn.xml");
    put(source, contentsOf("source"));
    if (earlierTarget)
        put(target, "earlier");
    // The listing is taken after any earlier target is placed, so comparing it after the failed
    // copy shows that no new entry appeared and none vanished.
    const QStringList before = entries(out.path());
    FailingFiles files;
    files.failAt = step;
    QString error;
    QVERIFY(!files.copy(source, target, error));
    QVERIFY(!error.isEmpty());
    // The source is untouched, the target as it was, and no partial or temporary file is left.
    QCOMPARE(read(source), contentsOf("source"));
    QCOMPARE(entries(out.path()), before);
    if (earlierTarget)
        QCOMPARE(read(target), QByteArray("earlier"));
}

// A missing source gives false, an error text, and an out folder that stays empty.
void TestPortalFiles::copyOfMissingSource() {
    QTemporaryDir in, out;
    files::DiskFiles files;
    QString error;
    QVERIFY(!files.copy(in.filePath("none.xml"), out.filePath("none.xml"), error));
    QVERIFY(!error.isEmpty());
    QVERIFY(entries(out.path()).isEmpty());
    // A target folder that does not exist cannot take a copy either.
    put(in.filePath("a.xml"), "a");
    // A target in a folder that does not exist also fails, and the source keeps its single byte.
    QVERIFY(!files.copy(in.filePath("a.xml"), out.filePath("missing/a.xml"), error));
    QCOMPARE(read(in.filePath("a.xml")), QByteArray("a"));
}

// Each row gives which folders hold the file, whether the copy fails, the expected outcome and
// what is left; an empty leftOutgoing means the outgoing folder must be empty. The incoming file
// decides the case whenever it is there: with incoming and sent the file is still moved, and with
// incoming and outgoing the outgoing copy ends with the incoming bytes.
void TestPortalFiles::decisionTable_data() {
    QTest::addColumn<bool>("incoming");
    QTest::addColumn<bool>("outgoing");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("copyFails");
    QTest::addColumn<FileOutcome>("outcome");
    QTest::addColumn<bool>("leftIncoming");
    QTest::addColumn<QByteArray>("leftOutgoing"); // empty: no file there
    const QByteArray source = contentsOf("incoming");
    QTest::newRow("incoming only: moved")
        << true << false << false << false << FileOutcome::Moved << false << source;
    QTest::newRow("incoming and outgoing: replaced")
        << true << true << false << false << FileOutcome::Moved << false << source;
    QTest::newRow("incoming and sent: moved")
        << true << false << true << false << FileOutcome::Moved << false << source;
    QTest::newRow("copy fails: source stays")
        << true << false << false << true << FileOutcome::NotCopied << true << QByteArray();
    // When the copy fails, the earlier outgoing file is gone afterwards while the incoming file
    // stays.
    QTest::newRow("copy fails: earlier copy deleted")
        << true << true << false << true << FileOutcome::NotCopied << true << QByteArray();
    QTest::newRow("outgoing only: exported before")
        << false << true << false << false << FileOutcome::ExportedBefore << false
        << contentsOf("outgoing");
    QTest::newRow("sent only: exported before")
        << false << false << true << false << FileOutcome::ExportedBefore << false << QByteArray();
    QTest::newRow("nowhere") << false << false << false << false << FileOutcome::Missing << false
                             << QByteArray();
}

void TestPortalFiles::decisionTable() {
    QFETCH(bool, incoming);
    QFETCH(bool, outgoing);
    QFETCH(bool, sent);
    QFETCH(bool, copyFails);
    QFETCH(FileOutcome, outcome);
    QFETCH(bool, leftIncoming);
    QFETCH(QByteArray, leftOutgoing);
    QTemporaryDir root;
    for (const char* f : {"in", "out", "sent"})
        QVERIFY(QDir(root.path()).mkdir(f));
    const InvoiceFolders folders{root.filePath("in") + "/", root.filePath("out") + "/",
                                 root.filePath("sent") + "/"};
    const QString file = invoice::fileName(kNsf);
    if (incoming)
        put(folders.incoming + file, contentsOf("incoming"));
    if (outgoing)
        put(folders.outgoing + file, contentsOf("outgoing"));
    if (sent)
        put(folders.sent + file, contentsOf("sent"));

    FailingFiles files;
    // A copy failure is made at the Write step, so the half-written outgoing file must also be
    // gone.
    files.failAt = copyFails ? FailingFiles::Step::Write : FailingFiles::Step::None;
    QCOMPARE(exportInvoiceFile(files, folders, kNsf), outcome);
    QCOMPARE(QFileInfo::exists(folders.incoming + file), leftIncoming);
    if (leftIncoming)
        QCOMPARE(read(folders.incoming + file), contentsOf("incoming"));
    if (leftOutgoing.isEmpty())
        QVERIFY(entries(folders.outgoing).isEmpty());
    else
        QCOMPARE(read(folders.outgoing + file), leftOutgoing);
    // Where a file is expected in outgoing, it must be the only entry there.
    if (!leftOutgoing.isEmpty())
        QCOMPARE(entries(folders.outgoing), QStringList{file});
    // The sent folder is only ever looked at.
    QCOMPARE(QFileInfo::exists(folders.sent + file), sent);
}

// An empty folder name means no folder. With incoming set and outgoing empty the outcome is
// NotCopied and the source stays; with all three empty it is Missing, though a file of that name
// lies in the current folder.
void TestPortalFiles::emptyFolderNamesNoFolder() {
    QTemporaryDir root;
    const QString file = invoice::fileName(kNsf);
    QVERIFY(QDir(root.path()).mkdir("in"));
    put(root.filePath("in/") + file, "x");
    // A file of that name in the current folder is not "in" an empty folder.
    const QString current = QDir::currentPath();
    // Making root the current folder puts a same-named file where an empty prefix plus the file
    // name would find it.
    QVERIFY(QDir::setCurrent(root.path()));
    put(root.filePath(file), "here");
    files::DiskFiles files;
    QCOMPARE(exportInvoiceFile(files, {root.filePath("in/"), QString(), QString()}, kNsf),
             FileOutcome::NotCopied);
    QCOMPARE(read(root.filePath("in/") + file), QByteArray("x"));
    QCOMPARE(exportInvoiceFile(files, {QString(), QString(), QString()}, kNsf),
             FileOutcome::Missing);
    QCOMPARE(read(root.filePath(file)), QByteArray("here"));
    // The current folder is set back so later tests resolve paths as before.
    QDir::setCurrent(current);
}

// Each outcome maps to its protocol text and to whether it counts as exported; untick is expected
// to be the opposite of exported.
void TestPortalFiles::protocolLines_data() {
    QTest::addColumn<FileOutcome>("outcome");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("exported");
    QTest::newRow("moved") << FileOutcome::Moved << kNsf + "  - выгружена (RecV1,RecV3)" << true;
    QTest::newRow("not copied") << FileOutcome::NotCopied << kNsf + "  - не выгружена (RecV1,RecV3)"
                                << false;
    QTest::newRow("exported before")
        << FileOutcome::ExportedBefore << kNsf + "  - выгружена (RecV3)" << true;
    QTest::newRow("missing") << FileOutcome::Missing << kNsf + "  - нет xml-файла для ЭСЧФ"
                             << false;
}

void TestPortalFiles::protocolLines() {
    QFETCH(FileOutcome, outcome);
    QFETCH(QString, line);
    QFETCH(bool, exported);
    QCOMPARE(protocolLine(kNsf, outcome), line);
    QCOMPARE(countsAsExported(outcome), exported);
    QCOMPARE(untick(outcome), !exported);
    ExportCounts counts;
    // One count call raises exactly one of the two counters.
    counts.count(outcome);
    QCOMPARE(counts.exported, exported ? 1 : 0);
    QCOMPARE(counts.notExported, exported ? 0 : 1);
}

// With 3 exported and none failed the text is the success message with the postings; with 12 and 1
// it lists both counters and points to the protocol. With nothing exported the short text is shown
// whatever the postings, even 7, and formsAgain is false. In these rows formsAgain is true exactly
// when something was exported.
void TestPortalFiles::resultMessages_data() {
    QTest::addColumn<int>("exported");
    QTest::addColumn<int>("notExported");
    QTest::addColumn<int>("postings");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("formsAgain");
    QTest::newRow("all exported")
        << 3 << 0 << 2
        << QString("Выгрузка прошла успешно.\n\rВыгружено ЭСЧФ - 3\n\rСформировано проводок - 2")
        << true;
    QTest::newRow("some not exported") << 12 << 1 << 0
                                       << QString("Выгружено ЭСЧФ - 12\n\rНе выгружено - 1\n\r"
                                                  "Сформировано проводок - 0\n\rСмотрите протокол.")
                                       << true;
    QTest::newRow("none exported")
        << 0 << 4 << 7 << QString("Выгружено ЭСЧФ - 0 \n\rСмотрите протокол.") << false;
    QTest::newRow("nothing at all")
        << 0 << 0 << 0 << QString("Выгружено ЭСЧФ - 0 \n\rСмотрите протокол.") << false;
}

void TestPortalFiles::resultMessages() {
    QFETCH(int, exported);
    QFETCH(int, notExported);
    QFETCH(int, postings);
    QFETCH(QString, message);
    QFETCH(bool, formsAgain);
    // The aggregate order is exported, notExported, postings, matching the data columns.
    ExportCounts counts{exported, notExported, postings};
    QCOMPARE(resultMessage(counts), message);
    QCOMPARE(counts.formsAgain(), formsAgain);
}

void TestPortalFiles::protocolFileBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath(protocolFileName());
    const QStringList lines = {kNsf + "  - выгружена (RecV1,RecV3)",
                               kNsf + "  - нет xml-файла для ЭСЧФ"};
    // The file name comes from protocolFileName, the same name the export uses.
    saveProtocol(lines, path);
    // Windows-1251, CR LF after every line, no byte-order mark.
    QCOMPARE(read(path), QByteArray("290000101-2025-0000000012  - \xE2\xFB\xE3\xF0\xF3\xE6\xE5"
                                    "\xED\xE0 (RecV1,RecV3)\r\n"
                                    "290000101-2025-0000000012  - \xED\xE5\xF2 xml-\xF4\xE0\xE9"
                                    "\xEB\xE0 \xE4\xEB\xFF \xDD\xD1\xD7\xD4\r\n"));
    // Loading gives back the saved lines without their CR LF endings.
    QCOMPARE(loadProtocol(path), lines);
    // An export without lines leaves an empty file.
    saveProtocol({}, path);
    // Saving no lines leaves an empty file, and the read marker rules out a missing one.
    QCOMPARE(read(path), QByteArray());
    QCOMPARE(loadProtocol(path), QStringList());
    QCOMPARE(protocolFileName(), QStringLiteral("Протокол выгрузки ЭСЧФ"));
}

// A save that cannot write throws runtime_error and leaves the protocol saved earlier as it was.
void TestPortalFiles::protocolFileReplacedOnlyWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath("protocol");
    saveProtocol({"earlier"}, path);
    // A protocol that cannot be written says why and leaves the earlier one.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             saveProtocol({"later"}, dir.filePath("missing/protocol")));
    QCOMPARE(loadProtocol(path), QStringList{"earlier"});
    try {
        // A path that names an existing folder must also throw, and the message has to contain
        // that path.
        saveProtocol({"later"}, dir.path()); // a folder of that name
        QFAIL("a folder was written over");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(dir.path()), e.what());
    }
}

// Loading a protocol that is not there throws rather than returning no lines, and the message
// names the protocol file.
void TestPortalFiles::protocolMissing() {
    QTemporaryDir dir;
    try {
        loadProtocol(dir.filePath(protocolFileName()));
        QFAIL("a missing protocol was read");
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(protocolFileName()), e.what());
    }
}

// QTEST_GUILESS_MAIN runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestPortalFiles)
#include "test_portal_files.moc"
