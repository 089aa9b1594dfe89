// The timber sizes table: any bytes are either refused with a text naming the
// line, or read as sizes within their range, and the sizes read are the table
// they came from written again.
#include "numbers.h"
#include "timber_sizes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tevrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view table(reinterpret_cast<const char *>(data), size);
    std::vector<TimberSize> sizes;
    try {
        sizes = ParseTimberSizes(table);
    } catch (const Error &error) {
        if (error.Text().rfind("строка ", 0) != 0 && error.Text() != "в таблице нет ни одного размера") {
            std::fprintf(stderr, "fuzz_timber_sizes: unexpected error text '%s'\n", error.Text().c_str());
            std::abort();
        }
        return 0;
    }
    std::string written = "thickness_mm,width_mm\n";
    for (const TimberSize &s : sizes) {
        if (s.thicknessMm < 1 || s.thicknessMm > 10000 || s.widthMm < 1 || s.widthMm > 10000)
            std::abort();
        written += std::to_string(s.thicknessMm) + "," + std::to_string(s.widthMm) + "\n";
    }
    const std::vector<TimberSize> again = ParseTimberSizes(written);
    if (again.size() != sizes.size())
        std::abort();
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (again[i].thicknessMm != sizes[i].thicknessMm || again[i].widthMm != sizes[i].widthMm)
            std::abort();
    return 0;
}
