#pragma once

#include <QDate>
#include <QString>

namespace sampledb {

class SqliteFile;

// UNN of an organisation made by the generator or the reference data: "29" + the id in seven
// digits (the own company has ref::kOwnUnn).
QString partnerUnn(int idPredpr);

// Name of a reference partner (kFirstPartner..kOtherRecipient); empty for other ids.
QString organisationName(int idPredpr);

// Inserts the reference data of ref:: into a buh file with MainDataBase attached.
void insertReferenceData(SqliteFile& db, QDate today);

} // namespace sampledb
