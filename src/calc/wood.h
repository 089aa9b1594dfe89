#pragma once
// Timber rafter in bending and deflection.

#include "input.h"
#include "section_check.h"
#include "statics.h"

#include <cstdint>
#include <string>

namespace tevrin {

// Timber bending strength fm, MPa, by grade text and size class; 0 for an unknown grade.
float WoodBendingStrength(const std::string &grade, std::int32_t widthMm, std::int32_t heightMm);

SectionCheck CheckWoodenRafter(const RafterInput &input, const RafterStatics &statics);

} // namespace tevrin
