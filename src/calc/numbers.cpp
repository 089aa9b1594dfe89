#include "numbers.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace tevrin {

namespace {

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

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
    std::string plain;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    bool mantissaSeen = false;
    std::string mantissa;
    while (i < n && IsDigit(text[i])) {
        mantissa += text[i++];
        mantissaSeen = true;
    }
    if (i < n && text[i] == separator) {
        mantissaSeen = true;
        mantissa += '.';
        ++i;
        while (i < n && IsDigit(text[i]))
            mantissa += text[i++];
    }
    if (!mantissaSeen)
        throw NotAFloat(text);
    // A lone separator, or digits then a separator, read as the digits given.
    plain += "0" + mantissa + (mantissa.back() == '.' ? "0" : "");
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        std::string exponent = "e";
        if (i < n && (text[i] == '+' || text[i] == '-'))
            exponent += text[i++];
        const std::size_t digitsStart = i;
        while (i < n && IsDigit(text[i]))
            exponent += text[i++];
        if (i == digitsStart)
            throw NotAFloat(text);
        plain += exponent;
    }
    while (i < n && IsBlank(text[i]))
        ++i;
    if (i != n)
        throw NotAFloat(text);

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
