/*
 * Builds a sample database folder and opens connections to it. create checks its arguments and
 * refuses any database or configuration file already there. It then makes the folders and writes
 * the MainDataBase schema, then fills buh, with MainDataBase attached, with reference data and
 * generated documents in one transaction over both files; the five configuration files come last.
 * Every file and folder is registered with an Undo before it is made, so an exception at any step
 * removes them as the Undo unwinds. Only the final keep() lets them stay. open rebuilds the
 * connection line the configuration files carry.
 */
#include "lib/sampledb.h"

#include "lib/documents.h"
#include "lib/reference.h"
#include "lib/sqlitefile.h"

#include "db/database.h"
#include "db/dberror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>

namespace sampledb {

namespace {

// A million documents make indexes of tens of megabytes; on larger pages the lookups of a
// reconciliation pass one level fewer.
constexpr char kPageSize[] = "PRAGMA page_size = 16384;";

// Reads a schema script from the Qt resources under :/sampledb/schema/; a missing resource becomes
// an Error naming it.
QString schemaText(const QString& name) {
    QFile f(QStringLiteral(":/sampledb/schema/%1").arg(name));
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не найдена схема базы данных %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

// A one-line configuration file is read in the system's code page, as the programs read it.
void writeConfig(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString()));
    QTextStream out(&f);
    out.setEncoding(QStringConverter::System);
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    // QTextStream does not throw on a failed write, so the file's error state is checked after the
    // flush; a full disk still ends in an Error.
    if (f.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, f.errorString()));
}

// Folder lines are prefixes: they end with the path separator.
QString folderLine(const QDir& root, const char* name) {
    // Example: root /tmp/s and name incoming give /tmp/s/incoming/, with backslashes on Windows.
    return QDir::toNativeSeparators(root.absoluteFilePath(QString::fromUtf8(name))) +
           QDir::separator();
}

// Everything create() made, removed again when it fails half-way.
class Undo {
public:
    void file(const QString& path) { files_ << path; }
    void folder(const QString& path) { folders_ << path; }
    // Files a later step lists as it writes them.
    void files(const QStringList* list) { lists_.push_back(list); }
    void keep() { files_.clear(), folders_.clear(), lists_.clear(); }
    // Runs on every exit from create; after keep() the lists are empty and nothing is removed.
    // Listed invoice files go first, then single files, then folders newest first, so a subfolder
    // goes before the root that holds it.
    ~Undo() {
        for (const QStringList* list : lists_)
            for (const QString& f : *list)
                QFile::remove(f);
        for (const QString& f : files_)
            QFile::remove(f);
        for (auto it = folders_.crbegin(); it != folders_.crend(); ++it)
            QDir(*it).removeRecursively();
    }

private:
    QStringList files_, folders_;
    QList<const QStringList*> lists_;
};

// Registers a folder only when this call made it; a folder already there stays out of the Undo and
// survives a failure with all it holds.
void makeFolder(const QString& path, Undo& undo) {
    if (QFileInfo(path).isDir())
        return;
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("Не удалось создать папку %1").arg(path));
    undo.folder(path);
}

} // namespace

// All arguments are checked before anything touches the disk, so a refused call leaves no folder
// behind.
Summary create(const QString& dir, const Options& options) {
    if (dir.isEmpty())
        throw Error(QStringLiteral("Не указана папка для базы данных"));
    if (options.documents < 0)
        throw Error(QStringLiteral("Число документов не может быть отрицательным"));
    if (options.months < 1 || options.months > kMaxMonths)
        throw Error(QStringLiteral("Число месяцев должно быть от 1 до %1").arg(kMaxMonths));
    const QDate today = options.today.isValid() ? options.today : QDate::currentDate();

    QStringList invoiceFiles; // outlives the undo that removes them
    Undo undo;
    const QString rootPath = QFileInfo(dir).absoluteFilePath();
    if (QFileInfo(rootPath).exists() && !QFileInfo(rootPath).isDir())
        throw Error(QStringLiteral("%1 не является папкой").arg(rootPath));
    makeFolder(rootPath, undo);
    const QDir root(rootPath);
    const QString buhPath = root.filePath(QString::fromUtf8(kBuhFile));
    const QString mainPath = root.filePath(QString::fromUtf8(kMainFile));
    const QString buhIni = root.filePath(QStringLiteral("BuhConnect.ini"));
    const QString mdbIni = root.filePath(QStringLiteral("MDBConnect.ini"));
    const QString recv = root.filePath(QStringLiteral("RecV.ini"));
    const QString recv3 = root.filePath(QStringLiteral("RecV3.ini"));
    const QString pathIni = root.filePath(QStringLiteral("Path.ini"));
    // Nothing of a database or configuration already there is overwritten: a BuhConnect.ini
    // may point to a real server.
    for (const QString& path : {buhPath, mainPath})
        if (QFileInfo::exists(path))
            throw Error(QStringLiteral("В папке %1 уже есть база данных %2")
                            .arg(QDir::toNativeSeparators(rootPath), QFileInfo(path).fileName()));
    for (const QString& path : {buhIni, mdbIni, recv, recv3, pathIni})
        if (QFileInfo::exists(path))
            throw Error(QStringLiteral("В папке %1 уже есть файл настройки %2")
                            .arg(QDir::toNativeSeparators(rootPath), QFileInfo(path).fileName()));
    // The subfolders are made only after every refusal, so a folder holding a foreign database or
    // configuration file gets nothing added.
    for (const char* name : {kIncomingFolder, kOutgoingFolder, kSentFolder})
        makeFolder(root.filePath(QString::fromUtf8(name)), undo);

    Summary summary;
    // The list is registered while still empty; generateDocuments appends each invoice file it
    // writes, and the Undo reads the list only when it is destroyed.
    undo.files(&invoiceFiles);
    {
        undo.file(mainPath);
        SqliteFile main(mainPath);
        // A crash while generating leaves a file that is thrown away anyway: no syncing.
        main.exec(
            QStringLiteral("%1 PRAGMA synchronous = OFF; BEGIN; %2; COMMIT")
                .arg(QLatin1String(kPageSize), schemaText(QStringLiteral("maindatabase.sql"))));
    }
    {
        undo.file(buhPath);
        SqliteFile buh(buhPath);
        buh.exec(QStringLiteral("%1 PRAGMA synchronous = OFF; BEGIN; %2; COMMIT")
                     .arg(QLatin1String(kPageSize), schemaText(QStringLiteral("buh.sql"))));
        QString attach = mainPath;
        // Single quotes are doubled for the SQL literal: a path containing a'b becomes a''b.
        attach.replace(QLatin1Char('\''), QStringLiteral("''"));
        buh.exec(QStringLiteral("ATTACH DATABASE '%1' AS MainDataBase").arg(attach));
        // This BEGIN opens one transaction over both files for the reference data and every
        // generated row. It ends only at the COMMIT below, so a throw in between commits nothing
        // and the Undo removes the files.
        buh.exec(QStringLiteral("PRAGMA MainDataBase.synchronous = OFF;"
                                " PRAGMA main.journal_mode = MEMORY;"
                                " PRAGMA MainDataBase.journal_mode = MEMORY; BEGIN"));
        insertReferenceData(buh, today);
        Folders folders{root.filePath(QString::fromUtf8(kIncomingFolder)),
                        root.filePath(QString::fromUtf8(kSentFolder)), &invoiceFiles};
        summary = generateDocuments(buh, options, today, folders);
        buh.exec(QStringLiteral("COMMIT; DETACH DATABASE MainDataBase"));
    }

    // All five are registered before the first is written. The check above proved none existed, so
    // the Undo can only remove files this call wrote.
    for (const QString& f : {buhIni, mdbIni, recv, recv3, pathIni})
        undo.file(f);
    writeConfig(buhIni, {QStringLiteral("Provider=SQLite;Data Source=%1;MainDataBase=%2")
                             .arg(QString::fromUtf8(kBuhFile), QString::fromUtf8(kMainFile))});
    writeConfig(mdbIni, {QStringLiteral("Provider=SQLite;Data Source=%1;buh=%2")
                             .arg(QString::fromUtf8(kMainFile), QString::fromUtf8(kBuhFile))});
    writeConfig(recv, {folderLine(root, kIncomingFolder)});
    writeConfig(recv3, {folderLine(root, kOutgoingFolder)});
    writeConfig(pathIni, {folderLine(root, kIncomingFolder), folderLine(root, kSentFolder)});
    undo.keep();
    return summary;
}

// Builds the line of BuhConnect.ini or MDBConnect.ini instead of reading the file; the data
// sources are bare file names, handed over with the absolute folder.
QSqlDatabase open(const QString& dir, const QString& connectionName, bool mainDataBase) {
    const QString line = mainDataBase
                             ? QStringLiteral("Provider=SQLite;Data Source=%1;buh=%2")
                                   .arg(QString::fromUtf8(kMainFile), QString::fromUtf8(kBuhFile))
                             : QStringLiteral("Provider=SQLite;Data Source=%1;MainDataBase=%2")
                                   .arg(QString::fromUtf8(kBuhFile), QString::fromUtf8(kMainFile));
    return db::openConnection(line, connectionName, QFileInfo(dir).absoluteFilePath());
}

} // namespace sampledb
