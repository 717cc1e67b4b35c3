#pragma once

#include <QSqlDatabase>
#include <QString>
#include <exception>
#include <functional>

namespace quillon {

// Writes a text (a line break is added where it lacks one).
using TextWriter = std::function<void(const QString&)>;

// Opens BuhConnection from BuhConnect.ini of the configuration folder, its embedded database
// held to `cacheMegabytes` of cache. Throws config::ConfigError or db::DbError.
QSqlDatabase openBuhConnection(int cacheMegabytes);

// A failure's own text after `prefix`, and on a line of its own where it happened, when a
// batch knows it.
void reportFailure(const TextWriter& err, const QString& prefix, const std::exception& e);

} // namespace quillon
