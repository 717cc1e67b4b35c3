#include "documents.h"

namespace sampledb {

Summary generateDocuments(SqliteFile&, int, quint64, QDate, const Folders&) {
    return {};
}

} // namespace sampledb
