#pragma once

#include "lib/sampledb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtTest>
#include <memory>

// A fresh sample database (reference data only) in a temporary folder, with a connection of
// its own for setting up cases and reading what the program wrote.
class SampleDir {
public:
    SampleDir() : dir_(std::make_unique<QTemporaryDir>()) {
        sampledb::create(path(), {});
        db_ = sampledb::open(path(), QStringLiteral("sample-check"));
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
    int pairCount() { return scalar(QStringLiteral("SELECT count(*) FROM tbSFSverka")).toInt(); }
    // Rows holding the triple.
    int tripleCount(int dt, int kt, int prizn) {
        return scalar(QStringLiteral("SELECT count(*) FROM tbSFSverka WHERE idSchetSubSchetDT=%1 "
                                     "AND idSchetSubSchetKT=%2 AND Prizn=%3")
                          .arg(dt)
                          .arg(kt)
                          .arg(prizn))
            .toInt();
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QSqlDatabase db_;
};
