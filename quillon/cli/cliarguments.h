#pragma once

#include "engine/resultfilter.h"
#include "engine/selectionparameters.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace quillon {

// What the command line asks for.
struct CliOptions {
    SelectionParameters selection;
    ResultFilter filter = ResultFilter::All;
    QString configDir; // empty: the usual configuration folder
    // export: tick every row of the class first, as "пометить все" does
    bool markAll = false;
    // export: the day of the VAT postings; invalid when none was given
    QDate postingDate;
};

// The outcome of reading the arguments (without the program name).
struct ParsedArguments {
    bool ok = false;
    bool help = false; // the usage was asked for: print it, nothing else
    QString command;   // the command word ("reconcile", "export", "cleanup")
    CliOptions options;
    QString error; // Russian, for standard error, when not ok
};

// Reads the arguments (without the program name): a command word followed by its options, or
// a request for the usage ("help", "--help", "-h" alone).
ParsedArguments parseArguments(const QStringList& arguments);

// The Russian usage text.
QString usageText();

} // namespace quillon
