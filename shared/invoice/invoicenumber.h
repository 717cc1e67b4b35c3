#pragma once

#include <QString>
#include <optional>

// The invoice number NSF and the name of an invoice's signed file, as every program of the
// suite writes and reads them.
namespace invoice {

// NSF: the sender's taxpayer number, "-", the four-digit year, "-", the number zero-padded to
// ten digits: "123456789-2021-0000000042" (25 characters for a nine-character taxpayer number).
QString nsf(const QString& senderUnn, int year, qint64 number);

// The year (characters 11 to 14) and the number (characters 16 to 25) of an NSF; no value
// unless the NSF has the form above with a nine-character taxpayer number.
std::optional<qint64> nsfYear(const QString& nsf);
std::optional<qint64> nsfNumber(const QString& nsf);

// The signed file of an invoice: "invoice-" + NSF + ".sgn.xml".
QString fileName(const QString& nsf);

} // namespace invoice
