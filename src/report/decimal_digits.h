#pragma once
// A value's first 18 significant digits, exact on its binary value, worked out in
// 128-bit integers for the magnitudes a rafter check produces: the standard
// scientific conversion costs several times more there, and the report prints
// each value so. Other magnitudes take the standard conversion, whose results
// these always equal.

#include <array>
#include <charconv>

namespace tevrin {

// The shortest text that reads back to the same long double: std::to_chars's.
// Kept for tevrin-cli's JSON writer until it calls std::to_chars itself; the
// 128-bit shortest-digit search it replaces was measured no faster (about 2 µs
// a value either way on typical results).
inline std::to_chars_result ShortestChars(char *first, char *last, long double value)
{
    return std::to_chars(first, last, value);
}

// A value's first 18 significant digits, rounded to nearest, ties to even, on
// its exact binary value: magnitude = d.ddd... x 10^exponent.
struct SignificantDigits {
    std::array<char, 18> digits;
    int exponent;
};

// For a magnitude >= 0; zero gives eighteen zeros and exponent 0.
SignificantDigits EighteenDigits(long double magnitude);

} // namespace tevrin
