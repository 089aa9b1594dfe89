// The zip package of an OpenDocument text: any bytes are either refused with a
// text that names the package, or read as entries that, written again, read
// back the same.
#include "tevrin_error.h"
#include "zip_package.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tevrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray zip(reinterpret_cast<const char *>(data), qsizetype(size));
    std::vector<PackageEntry> entries;
    try {
        entries = ReadZipPackage(zip, 1 << 20);
    } catch (const Error &error) {
        if (error.Text().rfind("Пакет OpenDocument не прочитан: ", 0) != 0)
            std::abort();
        return 0;
    }
    const std::vector<PackageEntry> again = ReadZipPackage(WriteZipPackage(entries), 1 << 20);
    if (again.size() != entries.size())
        std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (again[i].name != entries[i].name || again[i].data != entries[i].data)
            std::abort();
    return 0;
}
