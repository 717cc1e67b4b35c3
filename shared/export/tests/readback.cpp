/*
 * Runs the Python reader script on a file and turns its JSON output into Sheet values. read starts
 * python() with the script path, the file and an optional edge count, and waits for it to finish.
 * It then parses each sheet's name, sizes and rows, keyed by the row index the script reported.
 */
#include "export/tests/readback.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

namespace readback {

Cell Sheet::cell(int row, int column) const {
    const QList<Cell> r = rows.value(row);
    // A row missing from the map, or shorter than the column asked for, yields an "empty" cell, so
    // tests may ask for any position.
    return column < r.size() ? r.at(column) : Cell{QStringLiteral("empty"), {}, {}};
}

QString python() {
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

QList<Sheet> read(const QString& fileName, QString* error, int edge) {
    QProcess p;
    QStringList args{QStringLiteral(READBACK_SCRIPT), fileName};
    if (edge > 0)
        args << QString::number(edge);
    p.start(python(), args);
    // Waits up to 300 000 ms. A timeout, a crash or a nonzero exit gives an empty list, with the
    // script's stderr and the process error text in *error.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError()) + p.errorString();
        return {};
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &parseError);
    if (doc.isNull()) {
        *error = parseError.errorString();
        return {};
    }
    QList<Sheet> sheets;
    for (const QJsonValue& s : doc.object().value(QStringLiteral("sheets")).toArray()) {
        const QJsonObject o = s.toObject();
        Sheet sheet;
        sheet.name = o.value(QStringLiteral("name")).toString();
        sheet.rowCount = o.value(QStringLiteral("nrows")).toInt();
        sheet.columnCount = o.value(QStringLiteral("ncols")).toInt();
        for (const QJsonValue& r : o.value(QStringLiteral("rows")).toArray()) {
            QList<Cell> cells;
            for (const QJsonValue& c : r.toObject().value(QStringLiteral("cells")).toArray()) {
                const QJsonArray a = c.toArray();
                // Each cell arrives as a [kind, value, format] array.
                cells << Cell{a.at(0).toString(), a.at(1).toVariant(), a.at(2).toString()};
            }
            // Rows the script left out, such as the middle rows when edge is set, are simply
            // absent from the map.
            sheet.rows.insert(r.toObject().value(QStringLiteral("index")).toInt(), cells);
        }
        sheets << sheet;
    }
    return sheets;
}

} // namespace readback
