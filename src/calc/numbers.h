#pragma once
// Text conversions and checked floating-point arithmetic of the calculation.
// Every stored intermediate value is a float; expressions are evaluated in
// long double (80-bit extended on x86-64) and rounded once when stored.

#include "tevrin_error.h"

#include <cstdint>
#include <exception>
#include <string>

namespace tevrin {

// A text as an error quotes it: at most 200 bytes, then an ellipsis, so an
// error never carries a pasted or stored value of any length.
std::string Excerpt(const std::string &text);

// The text of any error: the whole text of ours, what() of others.
std::string ErrorText(const std::exception &error);

// Decimal text with the given separator: blanks, sign, digits, one separator,
// exponent, blanks. Throws "'<text>' is not a valid floating point value".
long double TextToDecimal(const std::string &text, char separator);

// Whole number in the signed 32-bit range: blanks, sign, digits and nothing else.
// Throws "'<text>' is not a valid integer value".
std::int32_t TextToInt(const std::string &text);

// The separator of every conversion and report from the system's decimal point
// (UTF-8): a point or a comma as they are; any other mark, such as the Arabic
// "٫", falls back to the point, so the key filter, the conversion and the
// report agree on one character.
char DecimalSeparatorOf(const std::string &systemDecimalPoint);

// numerator / denominator, raising the platform's texts for x/0 and 0/0.
long double CheckedDivide(long double numerator, long double denominator);

// Rounds to single precision; a value beyond its range raises an overflow.
float StoreFloat(long double value);

inline const char *const kDivisionByZero = "Floating point division by zero";
inline const char *const kInvalidOperation = "Invalid floating point operation";
inline const char *const kOverflow = "Floating point overflow";

} // namespace tevrin
