#include "decimal_digits.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace tevrin {

namespace {

using Wide = unsigned __int128;

// Values are taken apart by their bits: IEEE doubles, and the x87 extended
// format of long double, stored little-endian.
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<long double>::digits == 64 &&
                  __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "doubles are IEEE binary64 and long doubles x87 extended");

// floor(power x log10(2)), exact for |power| < 1650.
int FloorLog10OfPowerOf2(int power)
{
    return (power * 78913) >> 18;
}

const char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                           "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                           "8081828384858687888990919293949596979899";

constexpr std::array<Wide, 39> PowersOfTen()
{
    std::array<Wide, 39> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}

constexpr std::array<Wide, 39> kPowersOfTen = PowersOfTen();

// A long double's 64 mantissa bits, the top one explicit, and its sign and biased exponent.
struct ExtendedBits {
    std::uint64_t mantissa = 0;
    std::uint16_t signAndExponent = 0;
};

ExtendedBits BitsOf(long double value)
{
    ExtendedBits bits;
    std::memcpy(&bits.mantissa, &value, sizeof bits.mantissa);
    std::memcpy(&bits.signAndExponent, reinterpret_cast<const char *>(&value) + sizeof bits.mantissa,
                sizeof bits.signAndExponent);
    return bits;
}

} // namespace

SignificantDigits EighteenDigits(long double magnitude)
{
    SignificantDigits result{};
    const double narrowed = static_cast<double>(magnitude);
    // The magnitude as mantissa x 2^-shift, when shift is not negative and
    // mantissa x 10^(17 - exponent) stays under 2^128: a double from 1e-4 up to
    // 2^53, or a long double from 0.1 up to 2^53.
    std::uint64_t mantissa = 0;
    int topBit = 0; // of the mantissa
    int shift = 0;
    bool inRange = false;
    if (narrowed == magnitude) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &narrowed, sizeof bits);
        mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | std::uint64_t(1) << 52;
        topBit = 52;
        shift = 1075 - int(bits >> 52);
        inRange = narrowed >= 1e-4 && narrowed < 0x1p53;
    } else {
        const ExtendedBits bits = BitsOf(magnitude);
        mantissa = bits.mantissa;
        topBit = 63;
        shift = 16446 - bits.signAndExponent;
        inRange = magnitude >= 0.1L && magnitude < 0x1p53L;
    }
    if (inRange) {
        // The estimate is the exponent or one below it.
        int exponent = FloorLog10OfPowerOf2(topBit - shift);
        Wide scaled = Wide(mantissa) * kPowersOfTen[17 - exponent];
        if ((scaled >> shift) >= kPowersOfTen[18]) {
            ++exponent;
            scaled = Wide(mantissa) * kPowersOfTen[17 - exponent];
        }
        auto digits = static_cast<std::uint64_t>(scaled >> shift);
        if (shift > 0) {
            const Wide rest = scaled - (Wide(digits) << shift);
            const Wide half = Wide(1) << (shift - 1);
            if (rest > half || (rest == half && digits % 2 == 1))
                ++digits;
        }
        // Rounding up 999...9: a long double's neighbours lie close enough for it.
        if (digits == kPowersOfTen[18]) {
            digits /= 10;
            ++exponent;
        }
        for (auto pair = result.digits.end(); pair != result.digits.begin(); pair -= 2, digits /= 100)
            std::memcpy(pair - 2, kDigitPairs + 2 * (digits % 100), 2);
        result.exponent = exponent;
        return result;
    }

    // "d.ddd...e+XX"
    char scientific[64] = {};
    const char *const end =
        narrowed == magnitude
            ? std::to_chars(scientific, scientific + sizeof scientific, narrowed, std::chars_format::scientific, 17).ptr
            : std::to_chars(scientific, scientific + sizeof scientific, magnitude, std::chars_format::scientific, 17)
                  .ptr;
    result.digits[0] = scientific[0];
    std::copy(scientific + 2, scientific + 19, result.digits.begin() + 1);
    const char *exponentText = scientific + 20;
    std::from_chars(exponentText + (*exponentText == '+'), end, result.exponent);
    return result;
}

bool IncrementDigits(char *first, char *last)
{
    for (; last != first; *--last = '0')
        if (last[-1] != '9') {
            ++last[-1];
            return true;
        }
    return false;
}

RoundedDecimal RoundHalfUp(long double value, int decimals, int maxDigits)
{
    RoundedDecimal rounded;
    if (value == 0)
        return rounded;
    const SignificantDigits significant = EighteenDigits(value < 0 ? -value : value);
    const int size = static_cast<int>(significant.digits.size());
    int point = significant.exponent + 1;
    const int keep = std::min(maxDigits, point + decimals);
    if (keep < 0)
        return rounded;
    std::string kept(significant.digits.begin(), significant.digits.begin() + std::min(keep, size));
    kept.resize(std::size_t(keep), '0');
    const char next = keep < size ? significant.digits[std::size_t(keep)] : '0';
    if (next >= '5' && !IncrementDigits(kept.data(), kept.data() + kept.size())) {
        kept.insert(kept.begin(), '1');
        ++point;
    }
    if (std::all_of(kept.begin(), kept.end(), [](char digit) { return digit == '0'; }))
        return rounded;
    rounded.negative = value < 0;
    rounded.digits = std::move(kept);
    rounded.point = point;
    return rounded;
}

} // namespace tevrin
