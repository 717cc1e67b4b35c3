/*
 * Starts the sqlite3 program on the sample database of a folder. runShell first checks that both
 * database files and the extension library exist, then runs sqlite3 read-only with the extension
 * loaded and the main file attached, with the terminal's input and output going straight to it
 * until it exits.
 */
#include "app/shell.h"

#include "lib/sampledb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

// A dot-command's argument in double quotes, as the shell reads it.
QString dotArgument(const QString& text) {
    QString quoted = text;
    // Backslashes are doubled before quotes are escaped; in the other order the backslash put
    // before a quote would be doubled as well. Example: a"b becomes "a\"b".
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An SQL string literal.
QString sqlString(const QString& text) {
    QString quoted = text;
    // A quote inside is doubled: O'Neil becomes 'O''Neil'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

// Each -cmd runs before the interactive session begins; the last argument is the file opened as
// the main database.
QStringList shellArguments(const QString& dir, const QString& extension) {
    const QDir folder(dir);
    return {QStringLiteral("-readonly"),
            QStringLiteral("-cmd"),
            QStringLiteral(".load ") + dotArgument(extension),
            QStringLiteral("-cmd"),
            QStringLiteral("ATTACH DATABASE %1 AS MainDataBase")
                .arg(sqlString(folder.absoluteFilePath(QString::fromLatin1(sampledb::kMainFile)))),
            folder.absoluteFilePath(QString::fromLatin1(sampledb::kBuhFile))};
}

QString extensionPath() {
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("tsql.dll");
#else
    const QString name = QStringLiteral("tsql.so");
#endif
    // The library is looked for next to the program's own executable.
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

int runShell(const QString& dir, QString& error) {
    const QDir folder(dir);
    for (const char* file : {sampledb::kBuhFile, sampledb::kMainFile}) {
        if (!QFileInfo::exists(folder.filePath(QString::fromLatin1(file)))) {
            error = QStringLiteral("В папке %1 нет учебной базы данных (%2)")
                        .arg(dir, QString::fromLatin1(file));
            return 1;
        }
    }
    const QString extension = extensionPath();
    if (!QFileInfo::exists(extension)) {
        error = QStringLiteral("Не найдено расширение %1: соберите проект заново").arg(extension);
        return 1;
    }
    QProcess shell;
    // Output and input are forwarded, so the user works with sqlite3 directly in this terminal.
    shell.setProcessChannelMode(QProcess::ForwardedChannels);
    shell.setInputChannelMode(QProcess::ForwardedInputChannel);
    shell.start(QStringLiteral("sqlite3"), shellArguments(dir, extension));
    if (!shell.waitForStarted()) {
        error = QStringLiteral("Не удалось запустить программу sqlite3 (пакет sqlite3): %1")
                    .arg(shell.errorString());
        return 1;
    }
    // -1 waits with no time limit.
    shell.waitForFinished(-1);
    // A crash gives 1, since its exit code means nothing.
    return shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : 1;
}
