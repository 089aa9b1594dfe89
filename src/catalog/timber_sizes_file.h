#pragma once
// The standard sawn-timber sizes, read from the table shipped beside the executables.

#include "timber_sizes.h"

#include <QString>

#include <vector>

namespace tevrin {

// The folder of the running executable plus "timber-sizes.csv", beside the catalog.
QString TimberSizesPathNextToExecutable();

// Reads the table anew: a regular file of at most 64 KB, opened without
// waiting. Throws Error naming the file and the fault.
std::vector<TimberSize> ReadTimberSizes(const QString &path);

} // namespace tevrin
