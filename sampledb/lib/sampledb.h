#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

namespace sampledb {

// A failure to create or open a sample database; the message is Russian, for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct Options {
    int documents = 0; // bookkeeping documents to generate beyond the reference data
    quint64 seed = 1;  // the same seed and day give the same database
    QDate today;       // the day the data is generated for; invalid = the current date
    int months = 3;    // the documents are spread evenly over this many months up to `today`
};

// The longest history create() makes: a hundred years of months.
inline constexpr int kMaxMonths = 1200;

// What create() wrote.
struct Summary {
    int goodsDocuments = 0;
    int noteDocuments = 0;
    int noteLines = 0;
    int invoices = 0;
    int invoiceFiles = 0;
};

// File and folder names inside a sample database folder.
inline constexpr const char* kBuhFile = "buh.sqlite";
inline constexpr const char* kMainFile = "MainDataBase.sqlite";
inline constexpr const char* kIncomingFolder = "incoming";
inline constexpr const char* kOutgoingFolder = "outgoing";
inline constexpr const char* kSentFolder = "sent";

// Writes a fresh sample database into `dir` (made when missing): buh.sqlite,
// MainDataBase.sqlite, the configuration files BuhConnect.ini, MDBConnect.ini, RecV.ini,
// RecV3.ini, Path.ini, and the incoming, outgoing and sent folders with the signed invoice
// files. Refuses a folder that already holds one of the database or configuration files.
// Throws Error; on failure the files and folders it made are removed again.
Summary create(const QString& dir, const Options& options = {});

// Opens the database of a sample folder through the suite's database layer, as the programs
// do: BuhConnect.ini (buh as main, MainDataBase attached) or, with `mainDataBase`,
// MDBConnect.ini (MainDataBase as main, buh attached). Throws db::DbError.
QSqlDatabase open(const QString& dir, const QString& connectionName, bool mainDataBase = false);

} // namespace sampledb
