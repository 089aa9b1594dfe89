#pragma once
// Exact decimal digits of binary floating-point values, worked out in 128-bit
// integers for the magnitudes a rafter check produces: the standard conversions
// cost several times more there, and a batch prints thousands of values. Other
// values take the standard conversions, whose results these always equal.

#include <array>
#include <charconv>

namespace tevrin {

// What std::to_chars(first, last, value) writes: the shortest text that reads
// back to the same long double, fixed or scientific, whichever is shorter.
std::to_chars_result ShortestChars(char *first, char *last, long double value);

// A value's first 18 significant digits, rounded to nearest, ties to even, on
// its exact binary value: magnitude = d.ddd... x 10^exponent.
struct SignificantDigits {
    std::array<char, 18> digits;
    int exponent;
};

// For a magnitude >= 0; zero gives eighteen zeros and exponent 0.
SignificantDigits EighteenDigits(long double magnitude);

} // namespace tevrin
