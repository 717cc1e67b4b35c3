#include "cliarguments.h"

#include <QDate>
#include <QRegularExpression>

namespace quillon::cli {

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
    if (arguments.first() != QLatin1String("reconcile"))
        return failure(QStringLiteral("Неизвестная команда: %1").arg(arguments.first()));

    ParsedArguments p;
    SelectionParameters& s = p.options.selection;
    bool haveFrom = false, haveTo = false;
    QStringList seen;
    for (int i = 1; i < arguments.size(); ++i) {
        QString name = arguments[i];
        QString value;
        bool inlineValue = false;
        if (const int eq = int(name.indexOf(QLatin1Char('=')));
            eq > 0 && name.startsWith(QLatin1String("--"))) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        if (seen.contains(name))
            return failure(QStringLiteral("Параметр %1 задан дважды").arg(name));
        seen << name;

        static const QStringList switches = {QStringLiteral("--zero-vat"),
                                             QStringLiteral("--notes-vat"),
                                             QStringLiteral("--keep-tare")};
        if (switches.contains(name)) {
            if (inlineValue)
                return failure(QStringLiteral("Параметр %1 не принимает значения").arg(name));
            if (name == QLatin1String("--zero-vat"))
                s.ndsZero = true;
            else if (name == QLatin1String("--notes-vat"))
                s.inclNds = true;
            else
                s.isklTara = false;
            continue;
        }

        static const QStringList valued = {QStringLiteral("--from"),    QStringLiteral("--to"),
                                           QStringLiteral("--partner"), QStringLiteral("--select"),
                                           QStringLiteral("--filter"),  QStringLiteral("--dir")};
        if (!valued.contains(name))
            return failure(QStringLiteral("Неизвестный параметр: %1").arg(arguments[i]));
        if (!inlineValue) {
            if (i + 1 >= arguments.size())
                return failure(QStringLiteral("Не задано значение параметра %1").arg(name));
            value = arguments[++i];
        }

        if (name == QLatin1String("--from") || name == QLatin1String("--to")) {
            const QDate d = parseDate(value);
            if (!d.isValid())
                return failure(
                    QStringLiteral("Неверная дата %1: нужна дата ДД.ММ.ГГГГ").arg(value));
            if (name == QLatin1String("--from")) {
                s.firstDate = d;
                haveFrom = true;
            } else {
                s.secDate = d;
                haveTo = true;
            }
        } else if (name == QLatin1String("--partner")) {
            bool ok = false;
            const int id = value.toInt(&ok);
            if (!ok)
                return failure(QStringLiteral("Неверный код партнера: %1").arg(value));
            s.idPlat = id;
        } else if (name == QLatin1String("--select")) {
            static const QStringList kinds = {QStringLiteral("all"), QStringLiteral("partners"),
                                              QStringLiteral("documents")};
            const int k = int(kinds.indexOf(value));
            if (k < 0)
                return failure(QStringLiteral("Неверный вид выборки: %1").arg(value));
            s.prVib = k;
        } else if (name == QLatin1String("--filter")) {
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

} // namespace quillon::cli
