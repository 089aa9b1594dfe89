#pragma once
// Timber rafter in bending and deflection.

#include "input.h"
#include "section_check.h"
#include "statics.h"

#include <array>
#include <cstdint>
#include <string>

namespace tevrin {

// The grades the window's list offers; another text has no strengths.
inline constexpr std::array<const char *, 3> kTimberGradeNames{"1", "2", "3"};

enum class TimberSizeClass { Wide, Medium, Other };

struct TimberStrength {
    TimberSizeClass sizeClass = TimberSizeClass::Other;
    float fm = 0; // MPa; 0 for an unknown grade
};

// Timber bending strength by grade text and size class.
TimberStrength TimberBendingStrength(const std::string &grade, std::int32_t widthMm, std::int32_t heightMm);
// Design shear strength along the grain in bending, MPa; 0 for an unknown grade.
double TimberShearStrength(const std::string &grade);
float WoodBendingStrength(const std::string &grade, std::int32_t widthMm, std::int32_t heightMm);

// The section check with the figures behind its resistance and reserve.
struct WoodenCheck {
    TimberStrength strength;
    float utilisation = 0; // stress / fmd
    SectionCheck section;
};

WoodenCheck CheckWoodenSection(const RafterInput &input, const RafterStatics &statics);
SectionCheck CheckWoodenRafter(const RafterInput &input, const RafterStatics &statics);

} // namespace tevrin
