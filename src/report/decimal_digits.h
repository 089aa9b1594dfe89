#pragma once
// A value's first 18 significant digits, exact on its binary value, worked out in
// 128-bit integers for the magnitudes a rafter check produces: the standard
// scientific conversion costs several times more there, and the report prints
// each value so. Other magnitudes take the standard conversion, whose results
// these always equal.

#include <array>
#include <charconv>
#include <climits>
#include <string>

namespace tevrin {

// A value's first 18 significant digits, rounded to nearest, ties to even, on
// its exact binary value: magnitude = d.ddd... x 10^exponent.
struct SignificantDigits {
    std::array<char, 18> digits;
    int exponent;
};

// For a magnitude >= 0; zero gives eighteen zeros and exponent 0.
SignificantDigits EighteenDigits(long double magnitude);

// Adds one to the last digit of the decimal digits [first, last), carrying to
// the left: rounding a digit string half up. False when the carry runs off the
// front, every digit a nine turned zero, and a leading one is the caller's.
bool IncrementDigits(char *first, char *last);

// A value rounded half away from zero, on its 18 significant digits, to
// `decimals` decimals and at most `maxDigits` significant digits: the one
// rounding under the report's numbers and the note's figures.
struct RoundedDecimal {
    bool negative = false; // and not zero once rounded
    std::string digits;    // the digits kept, none when the value rounds to zero
    int point = 0;         // value = 0.digits x 10^point
};
RoundedDecimal RoundHalfUp(long double value, int decimals, int maxDigits = INT_MAX);

} // namespace tevrin
