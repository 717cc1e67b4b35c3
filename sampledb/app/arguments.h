#pragma once

#include "lib/sampledb.h"

#include <QString>
#include <QStringList>

// The command line: "create DIR [--documents N] [--months M] [--seed S] [--date ДД.ММ.ГГГГ]",
// "shell DIR" or "--help".
struct Arguments {
    enum class Command { Create, Shell, Help };
    Command command = Command::Create;
    QString dir;
    sampledb::Options options;
    QString error; // set when the line is wrong: a Russian message for the user
};

Arguments parseArguments(const QStringList& args);

QString usageText();
