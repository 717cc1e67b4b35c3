/*
 * Generates one sample database into a temporary folder and hands out copies of it.
 * copyWithFolders also copies the three invoice folders and rewrites the folder files to point at
 * those copies. A generation failure is kept as text, so isValid turns false instead of the
 * constructor throwing.
 */
#include "window/tests/sampledata.h"

#include "lib/sampledb.h"

#include <QDir>
#include <QFile>

namespace {

// A folder line as the configuration files hold it: the full name and its separator.
QByteArray folderLine(const QString& folder) {
    // Each line ends in a separator and CR LF, so lines can be joined by concatenation, as for
    // Path.ini.
    return (QDir::toNativeSeparators(folder) + QDir::separator()).toLocal8Bit() + "\r\n";
}

void writeLines(const QString& path, const QByteArray& lines) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(lines);
}

} // namespace

SampleData::SampleData(int documents) {
    try {
        sampledb::Options options;
        options.documents = documents;
        // The seed and the day are fixed, so each SampleData gets the same options.
        options.seed = 11;
        options.today = today();
        sampledb::create(dir_.path(), options);
    } catch (const std::exception& e) {
        error_ = QString::fromUtf8(e.what());
    }
}

QString SampleData::copy(QTemporaryDir& into) const {
    const QDir from(path());
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), QDir(into.path()).filePath(name));
    return into.path();
}

QString SampleData::copyWithFolders(QTemporaryDir& into) const {
    // The folder files written below truncate any copy of them made here.
    copy(into);
    const QDir from(path());
    const QDir to(into.path());
    for (const char* name :
         {sampledb::kIncomingFolder, sampledb::kOutgoingFolder, sampledb::kSentFolder}) {
        const QString folder = QString::fromUtf8(name);
        to.mkdir(folder);
        const QDir source(from.filePath(folder));
        for (const QString& file : source.entryList(QDir::Files))
            QFile::copy(source.filePath(file), to.filePath(folder + QLatin1Char('/') + file));
    }
    const QString incoming = to.filePath(QString::fromUtf8(sampledb::kIncomingFolder));
    writeLines(to.filePath(QStringLiteral("RecV.ini")), folderLine(incoming));
    writeLines(to.filePath(QStringLiteral("RecV3.ini")),
               folderLine(to.filePath(QString::fromUtf8(sampledb::kOutgoingFolder))));
    // Path.ini holds two lines: the incoming folder first, then the sent one.
    writeLines(to.filePath(QStringLiteral("Path.ini")),
               folderLine(incoming) +
                   folderLine(to.filePath(QString::fromUtf8(sampledb::kSentFolder))));
    return into.path();
}
