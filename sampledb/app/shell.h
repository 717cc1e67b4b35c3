#pragma once

#include <QString>
#include <QStringList>

// The sqlite3 shell on a sample folder: buh.sqlite opened for reading, MainDataBase.sqlite
// attached under its name, and the extension with the accounting database's functions and
// collation loaded (the file `extension`).
QStringList shellArguments(const QString& dir, const QString& extension);

// The extension beside the running program.
QString extensionPath();

// Runs the shell on the folder with this program's input and output; its exit code, or 1
// with `error` set when it cannot run.
int runShell(const QString& dir, QString& error);
