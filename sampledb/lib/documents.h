#pragma once

#include "lib/sampledb.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace sampledb {

class SqliteFile;

struct Folders {
    QString incoming;               // signed files of most invoices
    QString sent;                   // a few files that were handed on already
    QStringList* written = nullptr; // gets the path of every file written
};

// Generates the options' number of bookkeeping documents (goods documents and accounting
// notes), dated over their months up to `today`, with the invoices that belong to them, in a
// realistic mix of agreeing and differing cases, into a buh file with MainDataBase attached
// that already holds the reference data.
Summary generateDocuments(SqliteFile& db, const Options& options, QDate today,
                          const Folders& folders);

} // namespace sampledb
