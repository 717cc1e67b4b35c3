#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database layer; message() is the server's own text (or ours, in Russian,
// for failures found before the server is reached). It never carries a password.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

} // namespace db
