#pragma once
// The standard sawn-timber sizes that a timber rafter is selected from, as the
// shipped table gives them (data/timber-sizes.csv).

#include <cstdint>
#include <string_view>
#include <vector>

namespace tevrin {

// One nominal size of edged sawn timber. On a rafter the timber stands on edge:
// the rafter's width is the thickness, its height the timber's width.
struct TimberSize {
    std::int32_t thicknessMm = 0;
    std::int32_t widthMm = 0;
};

// The table: the header line "thickness_mm,width_mm", then one size a line as
// two whole positive numbers of millimetres. Throws Error naming the line at fault.
std::vector<TimberSize> ParseTimberSizes(std::string_view table);

} // namespace tevrin
