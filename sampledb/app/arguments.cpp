/*
 * Parses the command line after the program name into an Arguments value, and holds the usage text
 * printed with it. The first argument picks the command: a lone help word gives Help, "shell"
 * takes exactly one folder, and "create" takes one folder and the options --documents, --months,
 * --seed and --date in any order, each followed by its value. Parsing stops at the first problem
 * and leaves a Russian message in error; the fields set before it keep their values.
 */
#include "app/arguments.h"

#include "text/dates.h"

#include <limits>

QString usageText() {
    return QStringLiteral(
        "Использование: sampledb create ПАПКА [--documents N] [--months M] [--seed S]\n"
        "                                      [--date ДД.ММ.ГГГГ]\n"
        "               sampledb shell ПАПКА\n"
        "               sampledb --help\n"
        "create  создает в папке учебную базу данных (buh.sqlite, MainDataBase.sqlite), файлы\n"
        "        настройки и папки ЭСЧФ.\n"
        "  --documents N  число бухгалтерских документов (по умолчанию 0: только справочники)\n"
        "  --months M     за сколько месяцев по день --date включительно распределить документы\n"
        "                 поровну (по умолчанию 3, не более 1200)\n"
        "  --seed S       начальное число генератора (по умолчанию 1)\n"
        "  --date Д       день, на который создаются данные: ДД.ММ.ГГГГ или ГГГГ-ММ-ДД\n"
        "                 (по умолчанию сегодня)\n"
        "shell   открывает учебную базу папки в программе sqlite3 для чтения, с функциями и\n"
        "        сравнением строк базы бухучета; MainDataBase подключена под этим именем.\n"
        "Код возврата: 0 - успешно, 1 - ошибка, 2 - неверные параметры.\n");
}

Arguments parseArguments(const QStringList& args) {
    Arguments a;
    static const QStringList help = {QStringLiteral("--help"), QStringLiteral("-h"),
                                     QStringLiteral("help")};
    // A help word counts only alone: "create --help" is an unknown option of create, and "--help
    // x" an unknown command.
    if (args.size() == 1 && help.contains(args.first())) {
        a.command = Arguments::Command::Help;
        return a;
    }
    if (args.isEmpty() ||
        (args.first() != QLatin1String("create") && args.first() != QLatin1String("shell"))) {
        a.error = args.isEmpty() ? QStringLiteral("Не указана команда")
                                 : QStringLiteral("Неизвестная команда: %1").arg(args.first());
        return a;
    }
    // The extra-argument test comes first: "shell a b" reports b, while "shell --x" reports a
    // missing folder, since a folder may not begin with "--".
    if (args.first() == QLatin1String("shell")) {
        a.command = Arguments::Command::Shell;
        if (args.size() > 2)
            a.error = QStringLiteral("Лишний аргумент: %1").arg(args.at(2));
        else if (args.size() < 2 || args.at(1).startsWith(QLatin1String("--")))
            a.error = QStringLiteral("Не указана папка с базой данных");
        else
            a.dir = args.at(1);
        return a;
    }
    // Any argument not beginning with "--" is the folder, wherever it stands: "create --seed 5
    // out" sets seed 5 and folder "out"; a second such argument is an error.
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool option = arg.startsWith(QLatin1String("--"));
        if (!option) {
            if (!a.dir.isEmpty()) {
                a.error = QStringLiteral("Лишний аргумент: %1").arg(arg);
                return a;
            }
            a.dir = arg;
            continue;
        }
        if (arg != QLatin1String("--documents") && arg != QLatin1String("--months") &&
            arg != QLatin1String("--seed") && arg != QLatin1String("--date")) {
            a.error = QStringLiteral("Неизвестный параметр: %1").arg(arg);
            return a;
        }
        // An option given as the last argument has no value to take.
        if (i + 1 >= args.size()) {
            a.error = QStringLiteral("Для параметра %1 не указано значение").arg(arg);
            return a;
        }
        // The next argument is taken as the value even if it begins with "--": "--seed --date"
        // reads "--date" as the seed and fails as a number.
        const QString value = args[++i];
        bool ok = false;
        if (arg == QLatin1String("--documents")) {
            const qlonglong n = value.toLongLong(&ok);
            // The range is checked on the 64-bit value, so the narrowing to int below cannot
            // overflow; 3000000000 is read but refused here.
            if (!ok || n < 0 || n > std::numeric_limits<int>::max()) {
                a.error = QStringLiteral("Число документов должно быть целым неотрицательным: %1")
                              .arg(value);
                return a;
            }
            a.options.documents = int(n);
        } else if (arg == QLatin1String("--months")) {
            const int n = value.toInt(&ok);
            if (!ok || n < 1 || n > sampledb::kMaxMonths) {
                a.error = QStringLiteral("Число месяцев должно быть целым от 1 до %1: %2")
                              .arg(sampledb::kMaxMonths)
                              .arg(value);
                return a;
            }
            a.options.months = n;
        } else if (arg == QLatin1String("--seed")) {
            a.options.seed = value.toULongLong(&ok);
            if (!ok) {
                a.error = QStringLiteral("Начальное число должно быть целым неотрицательным: %1")
                              .arg(value);
                return a;
            }
        } else {
            // A date that parseDate cannot read comes back invalid and is refused.
            a.options.today = text::parseDate(value);
            if (!a.options.today.isValid()) {
                a.error = QStringLiteral("Неверная дата (нужно ДД.ММ.ГГГГ или ГГГГ-ММ-ДД): %1")
                              .arg(value);
                return a;
            }
        }
    }
    // Checked after the loop so that the folder may come after the options.
    if (a.dir.isEmpty())
        a.error = QStringLiteral("Не указана папка для базы данных");
    return a;
}
