#include "window/tests/sampledata.h"

#include "lib/sampledb.h"

#include <QDir>
#include <QFile>

SampleData::SampleData(int documents) {
    try {
        sampledb::Options options;
        options.documents = documents;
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
