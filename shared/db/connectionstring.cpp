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

namespace {

// One "key=value" piece of a connection line: the key (lower-cased), the value as meant, and
// where the value stands in the line, quotes included.
struct Piece {
    QString key;
    QString value;
    int from = 0;
    int to = 0;
};

// A value quoted with `open` ... `close`, a doubled `close` standing for one; returns the
// index after the closing character (or the end of the text).
int readQuoted(const QString& text, int i, QChar close, QString& value) {
    const int n = int(text.size());
    ++i;
    while (i < n) {
        if (text[i] == close) {
            if (i + 1 < n && text[i + 1] == close) {
                value += close;
                i += 2;
                continue;
            }
            return i + 1;
        }
        value += text[i++];
    }
    return n;
}

// Cuts a connection line into its pieces. A value may be quoted with " or ' (ADO) and, when
// `braces` is set, with {...} (ODBC); a quoted value may hold ";".
QList<Piece> pieces(const QString& text, bool braces) {
    QList<Piece> out;
    int i = 0;
    const int n = int(text.size());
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
        Piece piece;
        piece.key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        while (i < n && text[i] == QLatin1Char(' '))
            ++i;
        piece.from = i;
        const QChar c = i < n ? text[i] : QChar();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || (braces && c == QLatin1Char('{'))) {
            const QChar close = c == QLatin1Char('{') ? QLatin1Char('}') : c;
            i = readQuoted(text, i, close, piece.value);
            while (i < n && text[i] != QLatin1Char(';'))
                ++i;
            piece.to = i;
        } else {
            const int end = int(text.indexOf(QLatin1Char(';'), i));
            i = end < 0 ? n : end;
            piece.to = i;
            piece.value = text.mid(piece.from, i - piece.from).trimmed();
        }
        if (!piece.key.isEmpty())
            out << piece;
    }
    return out;
}

bool isTrue(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("1");
}

bool isFalse(const QString& value) {
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("0");
}

// Encryption as the line asks for it, in the words of the driver. Microsoft's drivers take
// Encrypt (yes, no, strict) and TrustServerCertificate; FreeTDS takes Encryption (require,
// request, strict) and checks no certificate unless its own configuration names one.
QStringList encryptionParts(const QMap<QString, QString>& keys, bool freeTds) {
    QStringList parts;
    const QString encrypt = keys.value(QStringLiteral("encrypt")).trimmed().toLower();
    if (!encrypt.isEmpty()) {
        const bool strict = encrypt == QLatin1String("strict");
        const bool on = strict || isTrue(encrypt) || encrypt == QLatin1String("mandatory");
        if (freeTds)
            parts << QStringLiteral("Encryption=%1")
                         .arg(strict ? QStringLiteral("strict")
                              : on   ? QStringLiteral("require")
                                     : QStringLiteral("request"));
        else
            parts << QStringLiteral("Encrypt=%1")
                         .arg(strict ? QStringLiteral("strict")
                              : on   ? QStringLiteral("yes")
                                     : QStringLiteral("no"));
    }
    const QString trust = keys.value(QStringLiteral("trustservercertificate"));
    if (!trust.isEmpty() && !freeTds)
        parts << QStringLiteral("TrustServerCertificate=%1")
                     .arg(isTrue(trust) ? QStringLiteral("yes") : QStringLiteral("no"));
    return parts;
}

} // namespace

QMap<QString, QString> parseConnectionString(const QString& text) {
    QMap<QString, QString> result;
    for (const Piece& piece : pieces(text, false))
        result.insert(piece.key, piece.value);
    return result;
}

QString maskPassword(const QString& text) {
    // Read with ODBC's braces as well, so that a braced value is masked whole too; the
    // value of every password key goes, whatever quotes it carries.
    QString masked = text;
    const QList<Piece> found = pieces(text, true);
    for (auto it = found.crbegin(); it != found.crend(); ++it)
        if (it->key == QLatin1String("password") || it->key == QLatin1String("pwd"))
            masked.replace(it->from, it->to - it->from, QStringLiteral("***"));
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
    // ADO knows the database as Initial Catalog and as Database.
    target.defaultDatabase =
        keys.value(QStringLiteral("initial catalog"), keys.value(QStringLiteral("database")));
    if (!target.defaultDatabase.isEmpty())
        parts << QStringLiteral("DATABASE=%1").arg(odbcValue(target.defaultDatabase));
    const QString integrated = keys.value(QStringLiteral("integrated security"));
    if (!integrated.isEmpty() && !isFalse(integrated)) {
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
    parts << encryptionParts(keys, driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive));
    const QString timeout = keys.value(QStringLiteral("connect timeout"),
                                       keys.value(QStringLiteral("connection timeout")));
    bool numeric = false;
    const int seconds = timeout.trimmed().toInt(&numeric);
    if (numeric && seconds >= 0)
        target.loginTimeout = seconds;
    target.odbcConnectionString = parts.join(QLatin1Char(';')) + QLatin1Char(';');
    return target;
}

} // namespace db
