#pragma once

#include <QByteArray>
#include <QString>

// Windows-1251, the ANSI code page of a Russian Windows: the text files the users' other
// programs read (the export protocol) are written in it, on every platform alike.
namespace text {

// The text in Windows-1251; a character the code page lacks becomes "?".
QByteArray toCp1251(const QString& text);

// Bytes of Windows-1251 as text; the one byte the code page leaves unassigned (0x98) becomes
// U+FFFD.
QString fromCp1251(const QByteArray& bytes);

} // namespace text
