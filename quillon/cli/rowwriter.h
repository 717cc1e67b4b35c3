#pragma once

#include "engine/resultset.h"

#include <QByteArray>
#include <QStringList>
#include <QVariantList>

namespace quillon {

// Text lines of the result for standard output: fields separated by ";", amounts with "."
// and two decimals, dates DD.MM.YYYY, flags 0/1, a null as an empty field; a field holding
// ";", a quote or a line break is quoted, its quotes doubled. Lines end with "\n"; UTF-8.
QByteArray headerLine(const QStringList& columns);
QByteArray rowLine(const QList<ColumnKind>& kinds, const QVariantList& values);
QString formatField(ColumnKind kind, const QVariant& value);

} // namespace quillon
