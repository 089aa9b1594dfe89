// Any long double and any double, as bit patterns, through the exact decimal
// digits: the 18 significant digits must equal the standard scientific
// conversion's, for every finite value.
#include "decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tevrin;

namespace {

void Require(bool condition, const char *what, const std::string &expected, const std::string &actual)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_decimal_digits: %s: '%s' instead of '%s'\n", what, actual.c_str(),
                     expected.c_str());
        std::abort();
    }
}

void Check(long double value)
{
    char expected[64];
    const long double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude))
        return;
    const double narrowed = static_cast<double>(magnitude);
    const auto scientific =
        narrowed == magnitude
            ? std::to_chars(expected, expected + sizeof expected, narrowed, std::chars_format::scientific, 17)
            : std::to_chars(expected, expected + sizeof expected, magnitude, std::chars_format::scientific, 17);
    // "d.ddd...e+XX" as digits and exponent
    std::string standardDigits = std::string(expected, 1) + std::string(expected + 2, 17);
    const int standardExponent = std::atoi(std::string(expected + 20, scientific.ptr).c_str());
    const SignificantDigits digits = EighteenDigits(magnitude);
    const std::string fastDigits(digits.digits.begin(), digits.digits.end());
    Require(fastDigits == standardDigits && (magnitude == 0 || digits.exponent == standardExponent),
            "18 digits", standardDigits + "e" + std::to_string(standardExponent),
            fastDigits + "e" + std::to_string(digits.exponent));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    long double extended = 0;
    std::memcpy(&extended, data, std::min<std::size_t>(size, 10));
    Check(extended);
    if (size > 10) {
        double value = 0;
        std::memcpy(&value, data + 10, std::min<std::size_t>(size - 10, sizeof value));
        Check(value);
    }
    return 0;
}
