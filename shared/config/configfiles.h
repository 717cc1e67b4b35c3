#pragma once

#include <QString>
#include <stdexcept>

// One-line text files beside the executable (BuhConnect.ini, RecV.ini, ...).
namespace config {

// Raised when a configuration file is missing or unreadable; the text names the file.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// Environment variable that moves the configuration files to another folder
// (the demo and the tests use it); unset, the executable's folder holds.
inline constexpr const char* kConfigDirVariable = "QUILLON_CONFIG_DIR";

// Folder of the configuration files, with a trailing separator.
QString configDir();

// Full name of a configuration file: the folder immediately followed by the name.
QString configPath(const QString& fileName);

// Line `lineNumber` (1-based) of the file, whole and untrimmed, decoded from the system's
// ANSI code page on Windows and from the locale's encoding elsewhere. A file with fewer
// lines gives an empty text.
QString readLine(const QString& fileName, int lineNumber);

// Decodes bytes read from a configuration file (exposed for the tests).
QString decodeLocal(const QByteArray& bytes);

} // namespace config
