/*
 * Turns the argument list into ParsedArguments: parseArguments picks the command from its first
 * word through kCommands and hands the rest to that command's parser. Each parser registers its
 * options on an OptionReader, which refuses unknown, repeated or malformed options. The parser
 * then checks each given value in order and returns at the first bad one through failure(). The
 * period and filter rules are checked only after every option has been read, and ok is set only at
 * the very end, so any early return leaves it false.
 */
#include "cli/cliarguments.h"

#include "cli/optionreader.h"

#include "text/dates.h"

#include <QDate>

namespace quillon {

namespace {

// Every refusal goes through here, leaving ok false; command stays empty unless parseArguments
// fills it in afterwards.
ParsedArguments failure(const QString& error) {
    ParsedArguments p;
    p.error = error;
    return p;
}

} // namespace

// The exit codes listed at the end are the three of exitcodes.h.
QString usageText() {
    return QStringLiteral(
        "Использование: quillon-cli reconcile --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ [--partner КОД]\n"
        "       [--zero-vat] [--notes-vat] [--keep-tare] [--select all|partners|documents]\n"
        "       [--filter all|matches|differences] [--dir ПАПКА]\n"
        "Формирует сверку ЭСЧФ с бухучетом за период и выводит ее строки (поля через \";\").\n"
        "  --from, --to   начало и конец периода, включительно (или в виде ГГГГ-ММ-ДД)\n"
        "  --partner      код партнера; без него - все партнеры\n"
        "  --zero-vat     отображать нулевой НДС\n"
        "  --notes-vat    выбирать разницу НДС из бух.справки для накладной\n"
        "  --keep-tare    не исключать тару из суммы по накладной\n"
        "  --select       выборка из ЭСЧФ и бухучета: all - все, partners - партнеры с ЭСЧФ,\n"
        "                 documents - документы с ЭСЧФ (по умолчанию all)\n"
        "  --filter       all - все документы, matches - совпадения, differences - расхождения\n"
        "                 (по умолчанию all)\n"
        "  --dir          папка файлов настройки (BuhConnect.ini, RecV.ini, RecV3.ini, Path.ini)\n"
        "\n"
        "       quillon-cli export --from ДД.ММ.ГГГГ --to ДД.ММ.ГГГГ --filter matches|differences\n"
        "       [--mark-all] [--posting-date ДД.ММ.ГГГГ] [параметры reconcile]\n"
        "Формирует сверку и выгружает для отправки на портал помеченные строки фильтра:\n"
        "переносит файлы ЭСЧФ, отмечает документы и ЭСЧФ как сверенные, формирует проводки\n"
        "по НДС и пишет протокол выгрузки; выводит протокол и число выгруженных ЭСЧФ.\n"
        "  --filter       matches - совпадения, differences - расхождения\n"
        "  --mark-all     сначала пометить все строки фильтра (как \"пометить все\")\n"
        "  --posting-date дата бухгалтерской справки для проводок по НДС (нужна, когда\n"
        "                 справочник проводок по НДС не пуст)\n"
        "\n"
        "       quillon-cli cleanup [--dir ПАПКА]\n"
        "Уборка \"мусора\" из сверки: отмечает сверенными документы бухучета ЭСЧФ, уже\n"
        "сверенных или в статусе 5, номера которых нет ни на одном документе; выводит число\n"
        "убранных товарных документов и документов бух.справок.\n"
        "Код возврата: 0 - успешно, 1 - ошибка базы данных, выгрузки или уборки,\n"
        "2 - неверные параметры или дата проводок в закрытом периоде.\n");
}

namespace {

// --dir: the folder of the configuration files.
bool readConfigDir(const QString& value, CliOptions& options, QString& error) {
    // An empty value, as from --dir= or --dir "", is refused rather than taken as the usual
    // folder, which is what an absent --dir means.
    if (value.isEmpty()) {
        error = QStringLiteral("Не задана папка настроек");
        return false;
    }
    options.configDir = value;
    return true;
}

// reconcile: the period, the choices of the window's panel, the filter and the settings folder;
// export: the same, and what the export asks beyond them.
ParsedArguments parseOptions(const QStringList& arguments, bool exporting) {
    // reconcile and export share these names; the two export-only options are registered only for
    // export, so reconcile reports them as unknown.
    OptionReader reader;
    for (const char* name : {"zero-vat", "notes-vat", "keep-tare"})
        reader.addSwitch(QLatin1String(name));
    for (const char* name : {"from", "to", "partner", "select", "filter", "dir"})
        reader.addValued(QLatin1String(name));
    if (exporting) {
        reader.addSwitch(QStringLiteral("mark-all"));
        reader.addValued(QStringLiteral("posting-date"));
    }
    QList<GivenOption> given;
    QString error;
    if (!reader.read(arguments, given, error))
        return failure(error);

    ParsedArguments p;
    SelectionParameters& s = p.options.selection;
    // A default QDate cannot tell an absent date from a given one, so presence is tracked
    // separately.
    bool haveFrom = false, haveTo = false;
    // given follows command-line order and holds each name once, so each branch runs at most once
    // per option.
    for (const auto& [name, value] : given) {
        if (name == QLatin1String("zero-vat")) {
            s.ndsZero = true;
        } else if (name == QLatin1String("notes-vat")) {
            s.inclNds = true;
        } else if (name == QLatin1String("keep-tare")) {
            // --keep-tare turns isklTara off; without it isklTara keeps its default, which the
            // defaults test expects to be on.
            s.isklTara = false;
        } else if (name == QLatin1String("mark-all")) {
            p.options.markAll = true;
        } else if (name == QLatin1String("posting-date")) {
            p.options.postingDate = text::parseDate(value);
            if (!p.options.postingDate.isValid())
                return failure(
                    QStringLiteral("Неверная дата %1: нужна дата ДД.ММ.ГГГГ или ГГГГ-ММ-ДД")
                        .arg(value));
        } else if (name == QLatin1String("from") || name == QLatin1String("to")) {
            const QDate d = text::parseDate(value);
            if (!d.isValid())
                return failure(
                    QStringLiteral("Неверная дата %1: нужна дата ДД.ММ.ГГГГ или ГГГГ-ММ-ДД")
                        .arg(value));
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
            // toInt accepts a leading minus, so --partner -5 stores -5.
            s.idPlat = id;
        } else if (name == QLatin1String("select")) {
            static const QStringList kinds = {QStringLiteral("all"), QStringLiteral("partners"),
                                              QStringLiteral("documents")};
            // The position in kinds is the value stored: all is 0, partners 1, documents 2.
            const int k = int(kinds.indexOf(value));
            if (k < 0)
                return failure(QStringLiteral("Неверный вид выборки: %1").arg(value));
            s.prVib = k;
        } else if (name == QLatin1String("filter")) {
            // An unknown name gives an empty optional; matching is case-sensitive, so ALL is
            // refused.
            const auto f = resultFilterFromName(value);
            if (!f)
                return failure(QStringLiteral("Неверный фильтр: %1").arg(value));
            p.options.filter = *f;
        } else if (!readConfigDir(value, p.options, error)) {
            return failure(error);
        }
    }
    // Checked after the loop, so a bad value in any option is reported before a missing period.
    if (!haveFrom || !haveTo)
        return failure(QStringLiteral("Не задан период: нужны --from и --to"));
    // The window refuses an end before the start with this same warning.
    if (s.secDate < s.firstDate)
        return failure(QStringLiteral("Неверно заданы даты !"));
    // The window's export buttons work under these two filters only.
    if (exporting && p.options.filter == ResultFilter::All)
        return failure(QStringLiteral("Не задан фильтр выгрузки: нужен --filter matches или "
                                      "--filter differences"));
    p.ok = true;
    return p;
}

ParsedArguments parseReconcile(const QStringList& arguments) {
    return parseOptions(arguments, false);
}

ParsedArguments parseExport(const QStringList& arguments) {
    return parseOptions(arguments, true);
}

// cleanup: the settings folder only.
ParsedArguments parseCleanup(const QStringList& arguments) {
    // cleanup registers only dir, so any reconciliation option is refused as unknown.
    OptionReader reader;
    reader.addValued(QStringLiteral("dir"));
    QList<GivenOption> given;
    QString error;
    if (!reader.read(arguments, given, error))
        return failure(error);
    ParsedArguments p;
    // At most one entry, since OptionReader refuses a repeated --dir.
    for (const GivenOption& option : given)
        if (!readConfigDir(option.value, p.options, error))
            return failure(error);
    p.ok = true;
    return p;
}

// The commands: a word, then that command's options.
struct Command {
    // The word that selects the command; its parser receives only the arguments after it.
    const char* word;
    ParsedArguments (*parse)(const QStringList& options);
};
constexpr Command kCommands[] = {
    {"reconcile", parseReconcile},
    {"export", parseExport},
    {"cleanup", parseCleanup},
};

} // namespace

ParsedArguments parseArguments(const QStringList& arguments) {
    if (arguments.isEmpty())
        return failure(QStringLiteral("Не задана команда"));
    // Help is recognised only as the sole argument; with anything after it, --help goes to the
    // command lookup and is refused as an unknown command.
    if (arguments.size() == 1 &&
        (arguments.first() == QLatin1String("--help") || arguments.first() == QLatin1String("-h") ||
         arguments.first() == QLatin1String("help"))) {
        ParsedArguments p;
        p.ok = p.help = true;
        return p;
    }
    for (const Command& command : kCommands) {
        if (arguments.first() == QLatin1String(command.word)) {
            // command is set even when the command's own parse failed.
            ParsedArguments p = command.parse(arguments.mid(1));
            p.command = arguments.first();
            return p;
        }
    }
    return failure(QStringLiteral("Неизвестная команда: %1").arg(arguments.first()));
}

} // namespace quillon
