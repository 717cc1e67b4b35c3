// Reading the command line of quillon-cli.
#include "cli/cliarguments.h"

#include <QtTest>

using quillon::parseArguments;

// Each _data table feeds the slot of the same name without the suffix: accepted, help, refused,
// cleanupAccepted and exportAccepted.
class TestCliArguments : public QObject {
    Q_OBJECT

private slots:
    // Each accepted row is compared as one summary string of the parsed options, so a wrong field
    // shows at its place in the comparison.
    void accepted_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("expected");
        // A minimal reconcile command with both period dates, extended by the rows that follow.
        const QStringList period = {"reconcile", "--from", "01.03.2025", "--to", "31.03.2025"};
        // Defaults: no partner (printed -), the switches off except tare, which is on, select all
        // (0), filter all (0), no folder.
        QTest::newRow("defaults") << period
                                  << "2025-03-01 2025-03-31 partner=- zero=0 notes=0 tare=1 "
                                     "select=0 filter=0 dir=";
        // Every option at once: --keep-tare makes tare 0, documents is selection 2, differences is
        // filter 2.
        QTest::newRow("every option")
            << period + QStringList{"--partner",   "101",      "--zero-vat", "--notes-vat",
                                    "--keep-tare", "--select", "documents",  "--filter",
                                    "differences", "--dir",    "/etc/q"}
            << "2025-03-01 2025-03-31 partner=101 zero=1 notes=1 tare=0 select=2 filter=2 "
               "dir=/etc/q";
        // Values joined with = read like separate ones; partners is selection 1, matches is filter
        // 1.
        QTest::newRow("values after =")
            << QStringList{"reconcile", "--from=05.03.2025", "--to=05.03.2025", "--select=partners",
                           "--filter=matches"}
            << "2025-03-05 2025-03-05 partner=- zero=0 notes=0 tare=1 select=1 filter=1 dir=";
        // A value beginning with a dash is still taken as the value of --partner, not as a new
        // option.
        QTest::newRow("value beginning with a dash")
            << period + QStringList{"--partner", "-5"}
            << "2025-03-01 2025-03-31 partner=-5 zero=0 notes=0 tare=1 select=0 filter=0 dir=";
        // ISO and DD.MM.YYYY dates may be mixed in one command.
        QTest::newRow("ISO dates, as sampledb takes them")
            << QStringList{"reconcile", "--from", "2025-03-01", "--to", "31.03.2025"}
            << "2025-03-01 2025-03-31 partner=- zero=0 notes=0 tare=1 select=0 filter=0 dir=";
        // Single-dash long names work with a separate value, with =, and as a switch.
        QTest::newRow("names after one dash")
            << QStringList{"reconcile", "-from", "01.03.2025", "-to=31.03.2025", "-zero-vat"}
            << "2025-03-01 2025-03-31 partner=- zero=1 notes=0 tare=1 select=0 filter=0 dir=";
    }
    void help_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("help");
        QTest::newRow("--help") << QStringList{"--help"} << true;
        QTest::newRow("-h") << QStringList{"-h"} << true;
        QTest::newRow("help") << QStringList{"help"} << true;
        // Asking for help in the middle of a reconciliation is an unknown option, not a
        // silent success.
        QTest::newRow("with a command")
            << QStringList{"reconcile", "--help", "--from", "01.03.2025", "--to", "31.03.2025"}
            << false;
    }
    // ok is expected to equal help: both true for a lone help word, both false when help follows a
    // command.
    void help() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, help);
        const auto p = parseArguments(arguments);
        QCOMPARE(p.help, help);
        QCOMPARE(p.ok, help);
    }
    void accepted() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, expected);
        const auto p = parseArguments(arguments);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.command, QStringLiteral("reconcile"));
        const auto& s = p.options.selection;
        // partner prints - when idPlat is null and its value otherwise; the flags print as 0 or 1.
        QCOMPARE(QStringLiteral("%1 %2 partner=%3 zero=%4 notes=%5 tare=%6 select=%7 filter=%8 "
                                "dir=%9")
                     .arg(s.firstDate.toString(Qt::ISODate), s.secDate.toString(Qt::ISODate),
                          s.idPlat.isNull() ? QStringLiteral("-") : s.idPlat.toString())
                     .arg(int(s.ndsZero))
                     .arg(int(s.inclNds))
                     .arg(int(s.isklTara))
                     .arg(s.prVib)
                     .arg(int(p.options.filter))
                     .arg(p.options.configDir),
                 expected);
    }

    // Each refused row gives the exact message expected in p.error.
    void refused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        QTest::newRow("nothing") << QStringList{} << "Не задана команда";
        QTest::newRow("other command") << QStringList{"import"} << "Неизвестная команда: import";
        // Only --from is given, so the period check after the loop refuses it.
        QTest::newRow("no period") << QStringList{"reconcile", "--from", "01.03.2025"}
                                   << "Не задан период: нужны --from и --to";
        QTest::newRow("end before start")
            << QStringList{"reconcile", "--from", "02.03.2025", "--to", "01.03.2025"}
            << "Неверно заданы даты !";
        // 30 February does not exist, so parsing yields an invalid date rather than rolling over
        // into March.
        QTest::newRow("no such day")
            << QStringList{"reconcile", "--from", "30.02.2025", "--to", "01.03.2025"}
            << "Неверная дата 30.02.2025: нужна дата ДД.ММ.ГГГГ или ГГГГ-ММ-ДД";
        // Two-digit years are refused instead of being guessed.
        QTest::newRow("two-digit year")
            << QStringList{"reconcile", "--from", "01.03.25", "--to", "01.03.2025"}
            << "Неверная дата 01.03.25: нужна дата ДД.ММ.ГГГГ или ГГГГ-ММ-ДД";
        QTest::newRow("no such ISO day")
            << QStringList{"reconcile", "--from", "2025-02-30", "--to", "01.03.2025"}
            << "Неверная дата 2025-02-30: нужна дата ДД.ММ.ГГГГ или ГГГГ-ММ-ДД";
        // --to as the last argument has no value to take.
        QTest::newRow("missing value")
            << QStringList{"reconcile", "--to"} << "Не задано значение параметра --to";
        QTest::newRow("partner not a number")
            << QStringList{"reconcile", "--partner", "abc"} << "Неверный код партнера: abc";
        QTest::newRow("unknown selection")
            << QStringList{"reconcile", "--select", "some"} << "Неверный вид выборки: some";
        // Filter names are case-sensitive.
        QTest::newRow("unknown filter")
            << QStringList{"reconcile", "--filter", "ALL"} << "Неверный фильтр: ALL";
        QTest::newRow("unknown option")
            << QStringList{"reconcile", "--fast"} << "Неизвестный параметр: --fast";
        // A switch given with = and a value is refused by name.
        QTest::newRow("switch with a value") << QStringList{"reconcile", "--zero-vat=1"}
                                             << "Параметр --zero-vat не принимает значения";
        QTest::newRow("twice") << QStringList{"reconcile", "--keep-tare", "--keep-tare"}
                               << "Параметр --keep-tare задан дважды";
        // A repeat is caught whether the value comes after = or as the next argument.
        QTest::newRow("twice, once after =")
            << QStringList{"reconcile", "--from=01.03.2025", "--from", "02.03.2025"}
            << "Параметр --from задан дважды";
        // An unknown option is echoed as typed, including its =value.
        QTest::newRow("unknown option with a value")
            << QStringList{"reconcile", "--fast=1"} << "Неизвестный параметр: --fast=1";
        // -h means help only as the sole argument; after a command it is an unknown option.
        QTest::newRow("help after the command")
            << QStringList{"reconcile", "-h"} << "Неизвестный параметр: -h";
        // A bare word after the options counts as an unknown parameter.
        QTest::newRow("a word that is no option")
            << QStringList{"reconcile", "--keep-tare", "now"} << "Неизвестный параметр: now";
        // With an unknown option and a missing value both present, the unknown option is reported.
        QTest::newRow("first fault first")
            << QStringList{"reconcile", "--fast", "--to"} << "Неизвестный параметр: --fast";
        // --keep-tare= with an empty value still counts as a switch given a value.
        QTest::newRow("switch with an empty value") << QStringList{"reconcile", "--keep-tare="}
                                                    << "Параметр --keep-tare не принимает значения";
        QTest::newRow("empty folder")
            << QStringList{"reconcile", "--dir="} << "Не задана папка настроек";
        // --help followed by more is treated as a command word and refused.
        QTest::newRow("help with more")
            << QStringList{"--help", "reconcile"} << "Неизвестная команда: --help";
        const QStringList exportPeriod = {"export", "--from", "01.03.2025", "--to", "31.03.2025"};
        const QString noFilter = "Не задан фильтр выгрузки: нужен --filter matches или --filter "
                                 "differences";
        // Export refuses both a missing filter and an explicit all, with the same message.
        QTest::newRow("export without filter") << exportPeriod << noFilter;
        QTest::newRow("export of all documents")
            << exportPeriod + QStringList{"--filter", "all"} << noFilter;
        // The posting date is checked as it is read, with the same message as the period dates.
        QTest::newRow("export, posting date not a date")
            << exportPeriod + QStringList{"--filter", "matches", "--posting-date", "31.02.2025"}
            << "Неверная дата 31.02.2025: нужна дата ДД.ММ.ГГГГ или ГГГГ-ММ-ДД";
        QTest::newRow("export, no period") << QStringList{"export", "--filter", "matches"}
                                           << "Не задан период: нужны --from и --to";
        // Export-only options are unknown to reconcile.
        QTest::newRow("reconcile takes no export option")
            << QStringList{"reconcile", "--mark-all"} << "Неизвестный параметр: --mark-all";
        QTest::newRow("nor a posting date")
            << QStringList{"reconcile", "--posting-date", "20.03.2025"}
            << "Неизвестный параметр: --posting-date";
        // cleanup refuses period options as unknown.
        QTest::newRow("cleanup takes no period")
            << QStringList{"cleanup", "--from", "01.03.2025"} << "Неизвестный параметр: --from";
        // cleanup refuses an empty --dir given as a separate argument too.
        QTest::newRow("cleanup, empty folder")
            << QStringList{"cleanup", "--dir", ""} << "Не задана папка настроек";
        // Two --dir values count as a repeat even when both use =.
        QTest::newRow("cleanup, folder twice")
            << QStringList{"cleanup", "--dir=a", "--dir=b"} << "Параметр --dir задан дважды";
    }
    // cleanup: the settings folder, or none for the usual one.
    void cleanupAccepted_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("dir");
        // No --dir leaves configDir empty.
        QTest::newRow("usual folder") << QStringList{} << "";
        QTest::newRow("folder") << QStringList{"--dir", "/etc/q"} << "/etc/q";
    }
    void cleanupAccepted() {
        QFETCH(QStringList, options);
        QFETCH(QString, dir);
        // The command word is put before each row's options.
        const auto p = parseArguments(QStringList{"cleanup"} + options);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.command, QStringLiteral("cleanup"));
        QCOMPARE(p.options.configDir, dir);
    }
    // export: the reconcile options, the class, and what the export asks beyond them.
    void exportAccepted_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("expected");
        // Without --mark-all and --posting-date, markAll is 0 and the invalid date prints as an
        // empty string.
        QTest::newRow("matches") << QStringList{"--filter", "matches"} << "filter=1 mark=0 date=";
        // Options may come in any order and mix = with separate values; differences is filter 2.
        QTest::newRow("differences, all marked, dated")
            << QStringList{"--mark-all", "--filter=differences", "--posting-date", "20.06.2025"}
            << "filter=2 mark=1 date=2025-06-20";
    }
    void exportAccepted() {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        // Every export row shares this period and partner, and the partner check confirms the
        // reconcile options still apply under export.
        const auto p = parseArguments(QStringList{"export", "--from", "01.03.2025", "--to",
                                                  "31.03.2025", "--partner", "101"} +
                                      options);
        QVERIFY2(p.ok, qPrintable(p.error));
        QCOMPARE(p.command, QStringLiteral("export"));
        QCOMPARE(p.options.selection.idPlat.toInt(), 101);
        QCOMPARE(QStringLiteral("filter=%1 mark=%2 date=%3")
                     .arg(int(p.options.filter))
                     .arg(int(p.options.markAll))
                     .arg(p.options.postingDate.toString(Qt::ISODate)),
                 expected);
    }

    void refused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, error);
        const auto p = parseArguments(arguments);
        // ok must be false and the message must match exactly.
        QVERIFY(!p.ok);
        QCOMPARE(p.error, error);
    }
};

// Runs the tests without a GUI, under a QCoreApplication.
QTEST_GUILESS_MAIN(TestCliArguments)
#include "test_cli_arguments.moc"
