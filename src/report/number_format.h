#pragma once

#include <string>

namespace tevrin {

// Fixed notation, precision 7, `decimals` decimals, halves away from zero,
// scientific form from 10^7 on; taken from 18 significant digits of the value.
std::string FormatReportNumber(long double value, int decimals, char separator);

} // namespace tevrin
