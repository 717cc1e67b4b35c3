#pragma once

#include "db/batch.h"

#include <QString>

namespace db {

// Named SQL texts compiled in as Qt resources: the text `name` of `folder` is the resource
// folder + "/" + name + ".sql" (":/quillon/sql" and "qSFVib" give ":/quillon/sql/qSFVib.sql").
// Each text is read, and each batch split, once per program, by whichever thread asks first;
// the results never change. An unknown name is a DbError: no other text ever runs in its
// place.
QString sqlText(const QString& folder, const QString& name);

// The text as a batch named `name`; the reference stays valid until the program ends.
const Batch& sqlBatch(const QString& folder, const QString& name);

} // namespace db
