/*
 * Runs the sample-database tool: it parses the arguments, then prints the help, runs the sqlite3
 * shell on a folder, or creates the database and prints a summary with the time taken.
 */
#include "app/arguments.h"
#include "app/shell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

// Exit codes: 0 done, 1 the database could not be created (or the shell not run; otherwise
// the shell's own code), 2 a wrong command line.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    // mid(1) drops the program's own name, so parseArguments sees the command first.
    const Arguments a = parseArguments(app.arguments().mid(1));
    if (!a.error.isEmpty()) {
        // A wrong line is reported on standard error, followed by the whole usage text.
        err << a.error << '\n' << usageText();
        return 2;
    }
    if (a.command == Arguments::Command::Help) {
        out << usageText();
        return 0;
    }
    if (a.command == Arguments::Command::Shell) {
        QString error;
        // The shell's code is passed through as this program's exit code; its message, if any, is
        // printed first.
        const int code = runShell(a.dir, error);
        if (!error.isEmpty())
            err << QStringLiteral("Ошибка: ") << error << '\n';
        return code;
    }
    try {
        // Only the creation is timed; milliseconds over 1000 with one decimal, so 2345 ms prints
        // 2.3.
        QElapsedTimer timer;
        timer.start();
        const sampledb::Summary s = sampledb::create(a.dir, a.options);
        out << QStringLiteral("База данных создана в папке %1\n"
                              "Товарных документов: %2, документов бух.справок: %3 (строк %4), "
                              "ЭСЧФ: %5, файлов ЭСЧФ: %6\nВремя: %7 с\n")
                   .arg(a.dir)
                   .arg(s.goodsDocuments)
                   .arg(s.noteDocuments)
                   .arg(s.noteLines)
                   .arg(s.invoices)
                   .arg(s.invoiceFiles)
                   .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 1);
        return 0;
    } catch (const sampledb::Error& e) {
        err << QStringLiteral("Ошибка: ") << e.message() << '\n';
    } catch (const std::exception& e) {
        err << QStringLiteral("Ошибка: ") << QString::fromUtf8(e.what()) << '\n';
    }
    // Reached only when creation threw.
    return 1;
}
