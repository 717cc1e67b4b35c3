#include "db/sqltexts.h"

#include "db/dberror.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace db {

namespace {

// Texts and batches are asked for from the user-interface and the database threads alike.
struct Cache {
    QMutex mutex;
    QHash<QString, QString> texts;
    QHash<QString, std::shared_ptr<const Batch>> batches;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

QString pathOf(const QString& folder, const QString& name) {
    return folder + QLatin1Char('/') + name + QStringLiteral(".sql");
}

// With the cache's mutex held.
QString cachedText(const QString& folder, const QString& name) {
    const QString path = pathOf(folder, name);
    const auto it = cache().texts.constFind(path);
    if (it != cache().texts.constEnd())
        return *it;
    QFile file(path);
    if (name.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("Не найден текст запроса «%1» (нет ресурса %2)").arg(name, path));
    const QString text = QString::fromUtf8(file.readAll());
    cache().texts.insert(path, text);
    return text;
}

} // namespace

QString sqlText(const QString& folder, const QString& name) {
    QMutexLocker lock(&cache().mutex);
    return cachedText(folder, name);
}

const Batch& sqlBatch(const QString& folder, const QString& name) {
    QMutexLocker lock(&cache().mutex);
    const QString path = pathOf(folder, name);
    auto& batches = cache().batches;
    auto it = batches.constFind(path);
    if (it == batches.constEnd())
        it = batches.insert(path, std::make_shared<const Batch>(cachedText(folder, name), name));
    // The batch itself is never replaced nor freed: the reference outlives the lock.
    return **it;
}

} // namespace db
