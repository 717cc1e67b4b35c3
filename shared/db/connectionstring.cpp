#include "db/connectionstring.h"

#include "db/dberror.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

namespace db {

namespace {

// Providers that reach Microsoft SQL Server through OLE DB.
bool isSqlServerProvider(const QString& provider) {
    static const QRegularExpression re(
        QStringLiteral("^(SQLOLEDB|SQLNCLI\\d*|MSOLEDBSQL\\d*)(\\.\\d+)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(provider.trimmed()).hasMatch();
}

// An ODBC attribute value, braced when it holds characters that would end or split it.
QString odbcValue(const QString& value) {
    if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('{')) ||
        value.contains(QLatin1Char('}')) || value.contains(QLatin1Char('=')) ||
        value != value.trimmed()) {
        QString v = value;
        v.replace(QLatin1String("}"), QLatin1String("}}"));
        return QLatin1Char('{') + v + QLatin1Char('}');
    }
    return value;
}

QString defaultOdbcDriver() {
    const QString fromEnv = qEnvironmentVariable("QUILLON_ODBC_DRIVER");
    if (!fromEnv.isEmpty())
        return fromEnv;
#ifdef Q_OS_WIN
    return QStringLiteral("SQL Server");
#else
    return QStringLiteral("FreeTDS");
#endif
}

QString absoluteFile(const QString& name, const QString& baseDir) {
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(baseDir).absoluteFilePath(name));
}

} // namespace

QMap<QString, QString> parseConnectionString(const QString& text) {
    QMap<QString, QString> result;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && (text[i] == QLatin1Char(';') || text[i].isSpace()))
            ++i;
        if (i >= n)
            break;
        const int eq = int(text.indexOf(QLatin1Char('='), i));
        if (eq < 0)
            break;
        const int semicolon = int(text.indexOf(QLatin1Char(';'), i));
        if (semicolon >= 0 && semicolon < eq) { // a piece without "=" says nothing
            i = semicolon + 1;
            continue;
        }
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        QString value;
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            // A quoted value may hold ";"; a doubled quote stands for one.
            const QChar quote = text[i++];
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        value += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != QLatin1Char(';'))
                ++i;
        } else {
            const int end = int(text.indexOf(QLatin1Char(';'), i));
            value = text.mid(i, (end < 0 ? n : end) - i).trimmed();
            i = end < 0 ? n : end;
        }
        if (!key.isEmpty())
            result.insert(key, value);
    }
    return result;
}

QString maskPassword(const QString& text) {
    static const QRegularExpression re(
        QStringLiteral("((?:password|pwd)\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(re, QStringLiteral("\\1***"));
    return masked;
}

ConnectionTarget translateConnectionString(const QString& text, const QString& baseDir,
                                           const QString& odbcDriver) {
    if (text.trimmed().isEmpty())
        throw DbError(QStringLiteral("Строка подключения к базе данных пуста"));
    const QMap<QString, QString> keys = parseConnectionString(text);
    const QString provider = keys.value(QStringLiteral("provider"));
    ConnectionTarget target;

    if (provider.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0) {
        target.engine = Engine::Sqlite;
        const QString file = keys.value(QStringLiteral("data source"));
        if (file.isEmpty())
            throw DbError(
                QStringLiteral("В строке подключения SQLite не указан файл базы (Data Source)"));
        target.sqliteFile = absoluteFile(file, baseDir);
        for (const QString& schema : {QStringLiteral("MainDataBase"), QStringLiteral("buh")}) {
            const QString attached = keys.value(schema.toLower());
            if (!attached.isEmpty())
                target.sqliteAttached.insert(schema, absoluteFile(attached, baseDir));
        }
        // The database that is not attached is the one named without prefix.
        target.defaultDatabase = target.sqliteAttached.contains(QStringLiteral("buh"))
                                     ? QStringLiteral("MainDataBase")
                                     : QStringLiteral("buh");
        return target;
    }

    if (!isSqlServerProvider(provider)) {
        if (provider.isEmpty())
            throw DbError(QStringLiteral("В строке подключения не указан провайдер (Provider)"));
        throw DbError(QStringLiteral("Неизвестный провайдер базы данных: %1").arg(provider));
    }

    target.engine = Engine::SqlServer;
    const QString driver = odbcDriver.isEmpty() ? defaultOdbcDriver() : odbcDriver;
    QStringList parts;
    parts << QStringLiteral("DRIVER={%1}").arg(driver);
    QString server = keys.value(QStringLiteral("data source"));
    if (server.isEmpty())
        server = keys.value(QStringLiteral("server"));
    if (server.isEmpty())
        throw DbError(QStringLiteral("В строке подключения не указан сервер (Data Source)"));
    // FreeTDS wants the port apart; "host,port" is the server's own notation.
    const int comma = server.indexOf(QLatin1Char(','));
    if (comma > 0 && driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)) {
        parts << QStringLiteral("SERVER=%1").arg(odbcValue(server.left(comma).trimmed()));
        parts << QStringLiteral("PORT=%1").arg(odbcValue(server.mid(comma + 1).trimmed()));
    } else {
        parts << QStringLiteral("SERVER=%1").arg(odbcValue(server));
    }
    target.defaultDatabase = keys.value(QStringLiteral("initial catalog"));
    if (!target.defaultDatabase.isEmpty())
        parts << QStringLiteral("DATABASE=%1").arg(odbcValue(target.defaultDatabase));
    const QString integrated = keys.value(QStringLiteral("integrated security"));
    if (!integrated.isEmpty() &&
        integrated.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
        integrated.compare(QLatin1String("no"), Qt::CaseInsensitive) != 0) {
        parts << QStringLiteral("Trusted_Connection=Yes");
    } else {
        const QString user =
            keys.value(QStringLiteral("user id"), keys.value(QStringLiteral("uid")));
        if (!user.isEmpty())
            parts << QStringLiteral("UID=%1").arg(odbcValue(user));
        if (keys.contains(QStringLiteral("password")) || keys.contains(QStringLiteral("pwd")))
            parts << QStringLiteral("PWD=%1").arg(odbcValue(
                keys.value(QStringLiteral("password"), keys.value(QStringLiteral("pwd")))));
    }
    const QString app = keys.value(QStringLiteral("application name"));
    if (!app.isEmpty())
        parts << QStringLiteral("APP=%1").arg(odbcValue(app));
    target.odbcConnectionString = parts.join(QLatin1Char(';')) + QLatin1Char(';');
    return target;
}

} // namespace db
