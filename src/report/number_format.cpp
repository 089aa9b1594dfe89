#include "number_format.h"

#include "decimal_digits.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace tevrin {

namespace {

const int kPrecision = 7;

} // namespace

std::string FormatReportNumber(long double value, int decimals, char separator)
{
    const SignificantDigits significant = EighteenDigits(std::fabs(value));
    const auto &digits = significant.digits;
    // value = 0.d1d2... x 10^exponent
    int exponent = value == 0 ? 0 : significant.exponent + 1;

    // Keep the first k digits, rounding half away from zero on the digit string.
    const int keep = std::min(kPrecision, exponent + decimals);
    std::array<char, kPrecision + 1> kept{};
    int keptSize = 0;
    if (value != 0 && keep >= 0) {
        keptSize = keep;
        std::copy(digits.begin(), digits.begin() + keep, kept.begin());
        if (digits[keep] >= '5' && !IncrementDigits(kept.data(), kept.data() + keep)) {
            std::copy_backward(kept.begin(), kept.begin() + keptSize, kept.begin() + keptSize + 1);
            kept[0] = '1';
            ++keptSize;
            ++exponent;
        }
    }
    const bool isZero = std::all_of(kept.begin(), kept.begin() + keptSize, [](char digit) { return digit == '0'; });
    if (isZero) {
        keptSize = 0;
        exponent = 0;
    }

    std::string text = value < 0 && !isZero ? "-" : "";
    if (exponent > kPrecision) {
        int last = keptSize - 1;
        while (last > 0 && kept[last] == '0')
            --last;
        text += kept[0];
        if (last > 0) {
            text += separator;
            text.append(kept.data() + 1, last);
        }
        return text + "E" + std::to_string(exponent - 1);
    }
    // kept holds 0.d1d2... x 10^exponent; pad with zeros up to the requested decimals.
    if (exponent > 0) {
        text.append(kept.data(), std::min(exponent, keptSize));
        text.append(std::max(exponent - keptSize, 0), '0');
    } else {
        text += '0';
    }
    text += separator;
    const std::size_t fractionStart = text.size();
    if (exponent >= 0)
        text.append(kept.data() + std::min(exponent, keptSize), std::max(keptSize - exponent, 0));
    else
        text.append(-exponent, '0').append(kept.data(), keptSize);
    text.resize(fractionStart + decimals, '0');
    return text;
}

} // namespace tevrin
