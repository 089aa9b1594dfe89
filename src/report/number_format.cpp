#include "number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tevrin {

namespace {

const int kSignificantDigits = 18;
const int kPrecision = 7;

} // namespace

std::string FormatReportNumber(long double value, int decimals, char separator)
{
    // The value's 18 significant digits, rounded to nearest on its exact binary value.
    // Both conversions are exact; most values are floats, which the double one
    // converts many times faster.
    char buffer[64];
    const long double magnitude = std::fabs(value);
    const double narrowed = static_cast<double>(magnitude);
    const auto result = narrowed == magnitude
        ? std::to_chars(buffer, buffer + sizeof buffer, narrowed, std::chars_format::scientific,
                        kSignificantDigits - 1)
        : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                        kSignificantDigits - 1);
    const std::string scientific(buffer, result.ptr);
    const std::size_t ePos = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, ePos - 2);
    int exponent = std::atoi(scientific.c_str() + ePos + 1) + 1; // value = 0.d1d2... x 10^exponent
    if (value == 0)
        exponent = 0;

    // Keep the first k digits, rounding half away from zero on the digit string.
    const int keep = std::min(kPrecision, exponent + decimals);
    std::string kept;
    if (value != 0 && keep >= 0) {
        kept = digits.substr(0, keep);
        if (digits[keep] >= '5') {
            int i = keep - 1;
            for (; i >= 0 && kept[i] == '9'; --i)
                kept[i] = '0';
            if (i >= 0) {
                ++kept[i];
            } else {
                kept.insert(kept.begin(), '1');
                ++exponent;
            }
        }
    }
    const bool isZero = kept.find_first_not_of('0') == std::string::npos;
    if (isZero) {
        kept.clear();
        exponent = 0;
    }

    std::string text = value < 0 && !isZero ? "-" : "";
    if (exponent > kPrecision) {
        const std::size_t last = kept.find_last_not_of('0');
        text += kept[0];
        if (last > 0)
            text += separator + kept.substr(1, last);
        return text + "E" + std::to_string(exponent - 1);
    }
    // kept holds 0.d1d2... x 10^exponent; pad with zeros up to the requested decimals.
    std::string integerPart = exponent > 0 ? kept.substr(0, exponent) : "0";
    integerPart.resize(std::max(exponent, 1), '0');
    std::string fraction = exponent >= 0 ? kept.substr(std::min<std::size_t>(exponent, kept.size()))
                                         : std::string(-exponent, '0') + kept;
    fraction.resize(decimals, '0');
    return text + integerPart + separator + fraction;
}

} // namespace tevrin
