#include "cli/cliarguments.h"

#include "cli/optionreader.h"

#include <QDate>
#include <QRegularExpression>

namespace quillon {

namespace {

ParsedArguments failure(const QString& error) {
    ParsedArguments p;
    p.error = error;
    return p;
}

QDate parseDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d{2}\\.\\d{2}\\.\\d{4}$"));
    if (!form.match(text).hasMatch())
        return QDate();
    return QDate::fromString(text, QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QString usageText() {
    return QStringLiteral(
        "Использование: quillon-cli reconcile --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--partner КОД]\n"
        "       [--zero-vat] [--notes-vat] [--keep-tare] [--select all|partners|documents]\n"
        "       [--filter all|matches|differences] [--dir ПАПКА]\n"
        "Формирует сверку ЭСЧФ с бухучетом за период и выводит ее строки (поля через \";\").\n"
        "  --from, --to   начало и конец периода, включительно\n"
        "  --partner      код партнера; без него - все партнеры\n"
        "  --zero-vat     отображать нулевой НДС\n"
        "  --notes-vat    выбирать разницу НДС из бух.справки для накладной\n"
        "  --keep-tare    не исключать тару из суммы по накладной\n"
        "  --select       выборка из ЭСЧФ и бухучета: all - все, partners - партнеры с ЭСЧФ,\n"
        "                 documents - документы с ЭСЧФ (по умолчанию all)\n"
        "  --filter       all - все документы, matches - совпадения, differences - расхождения\n"
        "                 (по умолчанию all)\n"
        "  --dir          папка файлов настройки (BuhConnect.ini)\n"
        "Код возврата: 0 - успешно, 1 - ошибка базы данных, 2 - неверные параметры.\n");
}

namespace {

// reconcile: the period, the choices of the window's panel, the filter and the settings folder.
ParsedArguments parseReconcile(const QStringList& arguments) {
    OptionReader reader;
    for (const char* name : {"zero-vat", "notes-vat", "keep-tare"})
        reader.addSwitch(QLatin1String(name));
    for (const char* name : {"from", "to", "partner", "select", "filter", "dir"})
        reader.addValued(QLatin1String(name));
    QList<GivenOption> given;
    QString error;
    if (!reader.read(arguments, given, error))
        return failure(error);

    ParsedArguments p;
    SelectionParameters& s = p.options.selection;
    bool haveFrom = false, haveTo = false;
    for (const auto& [name, value] : given) {
        if (name == QLatin1String("zero-vat")) {
            s.ndsZero = true;
        } else if (name == QLatin1String("notes-vat")) {
            s.inclNds = true;
        } else if (name == QLatin1String("keep-tare")) {
            s.isklTara = false;
        } else if (name == QLatin1String("from") || name == QLatin1String("to")) {
            const QDate d = parseDate(value);
            if (!d.isValid())
                return failure(
                    QStringLiteral("Неверная дата %1: нужна дата ДД.ММ.ГГГГ").arg(value));
            if (name == QLatin1String("from")) {
                s.firstDate = d;
                haveFrom = true;
            } else {
                s.secDate = d;
                haveTo = true;
            }
        } else if (name == QLatin1String("partner")) {
            bool ok = false;
            const int id = value.toInt(&ok);
            if (!ok)
                return failure(QStringLiteral("Неверный код партнера: %1").arg(value));
            s.idPlat = id;
        } else if (name == QLatin1String("select")) {
            static const QStringList kinds = {QStringLiteral("all"), QStringLiteral("partners"),
                                              QStringLiteral("documents")};
            const int k = int(kinds.indexOf(value));
            if (k < 0)
                return failure(QStringLiteral("Неверный вид выборки: %1").arg(value));
            s.prVib = k;
        } else if (name == QLatin1String("filter")) {
            const auto f = resultFilterFromName(value);
            if (!f)
                return failure(QStringLiteral("Неверный фильтр: %1").arg(value));
            p.options.filter = *f;
        } else {
            if (value.isEmpty())
                return failure(QStringLiteral("Не задана папка настроек"));
            p.options.configDir = value;
        }
    }
    if (!haveFrom || !haveTo)
        return failure(QStringLiteral("Не задан период: нужны --from и --to"));
    // The window refuses an end before the start with this same warning.
    if (s.secDate < s.firstDate)
        return failure(QStringLiteral("Неверно заданы даты !"));
    p.ok = true;
    return p;
}

// The commands: a word, then that command's options.
struct Command {
    const char* word;
    ParsedArguments (*parse)(const QStringList& options);
};
constexpr Command kCommands[] = {
    {"reconcile", parseReconcile},
};

} // namespace

ParsedArguments parseArguments(const QStringList& arguments) {
    if (arguments.isEmpty())
        return failure(QStringLiteral("Не задана команда"));
    if (arguments.size() == 1 &&
        (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h") ||
         arguments.first() == QLatin1String("help"))) {
        ParsedArguments p;
        p.ok = p.help = true;
        return p;
    }
    for (const Command& command : kCommands) {
        if (arguments.first() == QLatin1String(command.word)) {
            ParsedArguments p = command.parse(arguments.mid(1));
            p.command = arguments.first();
            return p;
        }
    }
    return failure(QStringLiteral("Неизвестная команда: %1").arg(arguments.first()));
}

} // namespace quillon
