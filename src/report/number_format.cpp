#include "number_format.h"

#include "decimal_digits.h"

#include <algorithm>
#include <string>

namespace tevrin {

namespace {

const int kPrecision = 7;

} // namespace

std::string FormatReportNumber(long double value, int decimals, char separator)
{
    const RoundedDecimal rounded = RoundHalfUp(value, decimals, kPrecision);
    const std::string &digits = rounded.digits;
    const int point = rounded.point;
    std::string text = rounded.negative ? "-" : "";
    if (point > kPrecision) {
        // Scientific: the first digit, the rest without trailing zeros, the exponent.
        const std::size_t last = digits.find_last_not_of('0');
        text += digits[0];
        if (last > 0)
            text.append(1, separator).append(digits, 1, last);
        return text + "E" + std::to_string(point - 1);
    }
    // 0.digits x 10^point, padded with zeros up to the requested decimals.
    const int size = static_cast<int>(digits.size());
    if (point > 0) {
        text.append(digits, 0, std::size_t(std::min(point, size)));
        text.append(std::size_t(std::max(point - size, 0)), '0');
    } else {
        text += '0';
    }
    text += separator;
    const std::size_t fractionStart = text.size();
    if (point >= 0)
        text.append(digits, std::size_t(std::min(point, size)));
    else
        text.append(std::size_t(-point), '0').append(digits);
    text.resize(fractionStart + std::size_t(decimals), '0');
    return text;
}

} // namespace tevrin
