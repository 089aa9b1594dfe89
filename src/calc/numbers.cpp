#include "numbers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace tevrin {

namespace {

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Any 19-digit integer fits 64 bits, and 10^27 = 2^27 * 5^27 with 5^27 < 2^63,
// so both are exact in a long double of a 64-bit significand or wider.
const int kExactDigits = 19;
static_assert(std::numeric_limits<long double>::digits >= 64);
constexpr std::array<long double, 28> kExactPowersOfTen = [] {
    std::array<long double, 28> powers{};
    long double power = 1;
    for (long double &entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// Exponents are read up to this cap, beyond any that can matter; a capped one
// leaves the value to from_chars.
const int kExponentCap = 100000;

Error NotAFloat(const std::string &text)
{
    return Error("'" + Excerpt(text) + "' is not a valid floating point value");
}

} // namespace

std::string Excerpt(const std::string &text)
{
    const std::size_t kMaxBytes = 200;
    if (text.size() <= kMaxBytes)
        return text;
    // Cut before a UTF-8 continuation byte, never inside a character.
    std::size_t cut = kMaxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut) + "…";
}

std::string ErrorText(const std::exception &error)
{
    if (const auto *ours = dynamic_cast<const Error *>(&error))
        return ours->Text();
    return error.what();
}

long double TextToDecimal(const std::string &text, char separator)
{
    // Validate the grammar ourselves and hand from_chars a plain C-locale
    // number, so neither the C locale nor the separator can change the result.
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // A lone separator, or digits then a separator, read as the digits given.
    std::string plain = negative ? "-0" : "0";
    bool mantissaSeen = false;
    // The mantissa as an integer while it has at most kExactDigits significant digits.
    std::uint64_t significand = 0;
    int significantDigits = 0;
    int fractionDigits = 0;
    const auto takeDigits = [&](bool fraction) {
        for (; i < n && IsDigit(text[i]); ++i) {
            plain += text[i];
            mantissaSeen = true;
            if ((significantDigits > 0 || text[i] != '0') && ++significantDigits <= kExactDigits)
                significand = significand * 10 + std::uint64_t(text[i] - '0');
            fractionDigits += fraction;
        }
    };
    takeDigits(false);
    if (i < n && text[i] == separator) {
        mantissaSeen = true;
        plain += '.';
        ++i;
        takeDigits(true);
        if (plain.back() == '.')
            plain += '0';
    }
    if (!mantissaSeen)
        throw NotAFloat(text);
    int exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        plain += text[i++];
        const bool negativeExponent = i < n && text[i] == '-';
        if (i < n && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        const std::size_t digitsStart = i;
        for (; i < n && IsDigit(text[i]); ++i) {
            plain += text[i];
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
        }
        if (i == digitsStart)
            throw NotAFloat(text);
        if (negativeExponent)
            exponent = -exponent;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        throw NotAFloat(text);

    // The common case, exactly: an integer and a power of ten that the type
    // holds exactly give the nearest value in one rounding, as from_chars does.
    const int decimalExponent = exponent - fractionDigits;
    const bool exactExponent = std::abs(exponent) < kExponentCap;
    if (significantDigits <= kExactDigits && exactExponent
        && std::abs(decimalExponent) < int(kExactPowersOfTen.size())) {
        const long double magnitude = decimalExponent >= 0 ? significand * kExactPowersOfTen[decimalExponent]
                                                           : significand / kExactPowersOfTen[-decimalExponent];
        return negative ? -magnitude : magnitude;
    }
    long double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        throw NotAFloat(text);
    return value;
}

std::int32_t TextToInt(const std::string &text)
{
    const Error notAnInt("'" + Excerpt(text) + "' is not a valid integer value");
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        throw notAnInt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            throw notAnInt;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            throw notAnInt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max())
        throw notAnInt;
    return static_cast<std::int32_t>(value);
}

char DecimalSeparatorOf(const std::string &systemDecimalPoint)
{
    return systemDecimalPoint == "," ? ',' : '.';
}

long double CheckedDivide(long double numerator, long double denominator)
{
    if (std::isnan(numerator) || std::isnan(denominator))
        throw Error(kInvalidOperation);
    if (denominator == 0)
        throw Error(numerator == 0 ? kInvalidOperation : kDivisionByZero);
    return numerator / denominator;
}

float StoreFloat(long double value)
{
    if (std::isnan(value))
        throw Error(kInvalidOperation);
    const float stored = static_cast<float>(value);
    if (std::isinf(stored))
        throw Error(kOverflow);
    return stored;
}

} // namespace tevrin
