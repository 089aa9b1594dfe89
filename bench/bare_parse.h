#pragma once
// The yardstick of every catalog figure: the file read whole and one
// QXmlStreamReader pass that copies every row's attributes.

#include <QString>

#include <utility>
#include <vector>

namespace tevrin::bench {

using BareRow = std::vector<std::pair<QString, QString>>; // attribute name, value

// Throws std::runtime_error when the file cannot be read or is not well-formed.
std::vector<BareRow> BareParse(const QString &path);

} // namespace tevrin::bench
