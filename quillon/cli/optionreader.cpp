#include "cli/optionreader.h"

#include <QCommandLineParser>

namespace quillon {

namespace {

// The argument that named an option the parser did not know, as it was typed.
QString typedArgument(const QString& unknownName, const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        const int dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        if (argument.mid(dashes).section(QLatin1Char('='), 0, 0) == unknownName)
            return argument;
    }
    return QStringLiteral("--") + unknownName;
}

} // namespace

void OptionReader::addSwitch(const QString& name) {
    switches_ << name;
}

void OptionReader::addValued(const QString& name) {
    valued_ << name;
}

bool OptionReader::read(const QStringList& arguments, QList<GivenOption>& given,
                        QString& error) const {
    QCommandLineParser parser;
    // "-from" is "--from"; no option here has a one-letter name.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QString& name : switches_)
        parser.addOption(QCommandLineOption(name));
    for (const QString& name : valued_)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    // The parser takes the first argument for the program's name.
    if (!parser.parse(QStringList{QString()} + arguments)) {
        // It reads past unknown options and stops at an option whose value is wrong, the last
        // one it found: an unknown option, if any, came first.
        const QStringList unknown = parser.unknownOptionNames();
        const QStringList found = parser.optionNames();
        if (!unknown.isEmpty() || found.isEmpty())
            error = QStringLiteral("Неизвестный параметр: %1")
                        .arg(typedArgument(unknown.value(0), arguments));
        else if (valued_.contains(found.last()))
            error = QStringLiteral("Не задано значение параметра --%1").arg(found.last());
        else
            error = QStringLiteral("Параметр --%1 не принимает значения").arg(found.last());
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        error =
            QStringLiteral("Неизвестный параметр: %1").arg(parser.positionalArguments().first());
        return false;
    }
    given.clear();
    QStringList seen;
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name)) {
            error = QStringLiteral("Параметр --%1 задан дважды").arg(name);
            return false;
        }
        seen << name;
        given.append({name, valued_.contains(name) ? parser.value(name) : QString()});
    }
    return true;
}

} // namespace quillon
