#pragma once
// The parsed catalogs a process keeps, and the state of each that a snapshot reads.

#include "catalog_table.h"

#include <QString>

#include <memory>

namespace tevrin {

// The table of the catalog at path: within a snapshot the one it first read,
// otherwise the cached one while the file is unchanged. Throws Error for a
// file that cannot be read or parsed, alike until it changes.
std::shared_ptr<const CatalogTable> TableOf(const QString &path);

} // namespace tevrin
