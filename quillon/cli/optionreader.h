#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace quillon {

// An option as the command line gave it: its name without the dashes, and its value (empty for
// a switch).
struct GivenOption {
    QString name;
    QString value;
};

// The options of one command, read with QCommandLineParser: "--name value" or "--name=value"
// for an option with a value, "--name" alone for a switch. Its refusals are our Russian texts:
// the parser's own English ones never reach the user.
class OptionReader {
public:
    void addSwitch(const QString& name);
    void addValued(const QString& name);

    // Reads the arguments after the command word into `given`, in the order given. False with
    // `error` set for the first fault: an unknown option or a word that is none, an option
    // without its value, a switch with one, an option given twice.
    bool read(const QStringList& arguments, QList<GivenOption>& given, QString& error) const;

private:
    QStringList switches_;
    QStringList valued_;
};

} // namespace quillon
