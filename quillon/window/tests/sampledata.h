#pragma once

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// A generated sample database for the window's tests, made once per test program, and
// copies of it that a test may damage.
class SampleData {
public:
    // The day the data is generated for; documents lie in this month and the two before.
    static QDate today() { return QDate(2026, 3, 20); }
    static QDate periodStart() { return QDate(2026, 1, 1); }

    explicit SampleData(int documents);
    bool isValid() const { return !error_.isEmpty() ? false : dir_.isValid(); }
    QString error() const { return error_; }
    QString path() const { return dir_.path(); }

    // A fresh copy of the configuration files and database files in a new folder.
    QString copy(QTemporaryDir& into) const;
    // The same with the invoice folders and their files, the folder files pointing to the
    // copies: a copy an export may change.
    QString copyWithFolders(QTemporaryDir& into) const;

private:
    QTemporaryDir dir_;
    QString error_;
};
