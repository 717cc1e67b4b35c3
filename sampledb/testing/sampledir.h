#pragma once

#include "lib/sampledb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>
#include <memory>

namespace sampledb {

// For the tests of a program: a fresh sample database (reference data only) in a temporary
// folder, with a connection of its own for setting up cases and reading what the program
// wrote. The connection opens as BuhConnect.ini does (buh the default database) or, with
// `mainDataBase`, as MDBConnect.ini does.
class SampleDir {
public:
    explicit SampleDir(bool mainDataBase = false) : dir_(std::make_unique<QTemporaryDir>()) {
        create(path(), {});
        db_ = open(path(), QStringLiteral("sample-check"), mainDataBase);
    }
    ~SampleDir() {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("sample-check"));
    }
    SampleDir(const SampleDir&) = delete;
    SampleDir& operator=(const SampleDir&) = delete;

    QString path() const { return dir_->path(); }
    QSqlDatabase& db() { return db_; }

    // Runs a statement of the setup; fails the test when it does not run.
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql))
            QFAIL(qPrintable(sql));
    }
    QVariant scalar(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql) || !q.next())
            return QVariant();
        return q.value(0);
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QSqlDatabase db_;
};

} // namespace sampledb
