#include "wood.h"

#include "design_constants.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tevrin {

namespace {

// In the order of kTimberGradeNames.
struct GradeStrength {
    std::array<float, 3> fmBySizeClass; // in TimberSizeClass order: wide, medium, other
    double shearAlongGrain;             // MPa, in bending, of solid (not glued) timber
};
const std::array<GradeStrength, kTimberGradeNames.size()> kTimberStrength{{
    {{16, 15, 14}, 1.8},
    {{15, 14, 13}, 1.6},
    {{11, 10, 8.5f}, 1.6},
}};

const long double kCapacityFactor = 0.1L;
const long double kMm3ToCm3 = 0.001L;
const long double kMmToCm4Factor = 0.0001L;
const long double kOneTwelfth = 1.0L / 12;

// Whole-mm3 quotient b*h*h/6. It is formed in 64 bits so that large sections
// keep their value; past 64 bits only single precision is left of it anyway.
long double SectionModulusMm3(std::int32_t b, std::int32_t h)
{
    std::int64_t product = 0;
    if (!__builtin_mul_overflow(std::int64_t{b} * h, std::int64_t{h}, &product))
        return static_cast<long double>(product / 6);
    return std::trunc(static_cast<long double>(b) * h * h / 6);
}

// The strengths of a grade's text; none for a text that is not on the list.
const GradeStrength *StrengthOfGrade(const std::string &grade)
{
    const auto found = std::find(kTimberGradeNames.begin(), kTimberGradeNames.end(), grade);
    return found == kTimberGradeNames.end() ? nullptr : &kTimberStrength[std::size_t(found - kTimberGradeNames.begin())];
}

TimberSizeClass SizeClassOf(std::int32_t b, std::int32_t h)
{
    if (b > 130 && h >= 130 && h <= 500)
        return TimberSizeClass::Wide;
    if (b >= 110 && b <= 130 && h >= 110 && h <= 500)
        return TimberSizeClass::Medium;
    return TimberSizeClass::Other;
}

} // namespace

TimberStrength TimberBendingStrength(const std::string &grade, std::int32_t widthMm, std::int32_t heightMm)
{
    TimberStrength strength;
    strength.sizeClass = SizeClassOf(widthMm, heightMm);
    if (const GradeStrength *row = StrengthOfGrade(grade))
        strength.fm = row->fmBySizeClass[static_cast<std::size_t>(strength.sizeClass)];
    return strength;
}

double TimberShearStrength(const std::string &grade)
{
    const GradeStrength *row = StrengthOfGrade(grade);
    return row ? row->shearAlongGrain : 0;
}

float WoodBendingStrength(const std::string &grade, std::int32_t widthMm, std::int32_t heightMm)
{
    return TimberBendingStrength(grade, widthMm, heightMm).fm;
}

WoodenCheck CheckWoodenSection(const RafterInput &in, const RafterStatics &statics)
{
    const std::int32_t b = in.woodWidthMm;
    const std::int32_t h = in.woodHeightMm;
    WoodenCheck wooden;
    SectionCheck &c = wooden.section;
    c.resistanceKind = RafterKind::Wood;
    c.moment = statics.supportMoment;
    wooden.strength = TimberBendingStrength(in.woodGrade, b, h);
    const float fm = wooden.strength.fm;

    c.sectionModulus = StoreFloat(static_cast<float>(SectionModulusMm3(b, h)) * kMm3ToCm3);
    c.stress = StoreFloat(CheckedDivide(static_cast<long double>(c.moment) * kStressFactor, c.sectionModulus));
    c.resistance = StoreFloat(fm * kTimberServiceFactor);

    const float utilisation = wooden.utilisation = StoreFloat(CheckedDivide(c.stress, c.resistance));
    c.reserve = utilisation > 1
        ? -1
        : StoreFloat(CheckedDivide(static_cast<long double>(c.resistance) - c.stress, c.stress));

    c.inertia = StoreFloat(static_cast<long double>(b) * kMmToCm4Factor * h * h * h * kOneTwelfth);
    c.deflectionSpan = DeflectionSpan(statics);
    c.deflection = RafterDeflection(RafterKind::Wood, c.deflectionSpan, statics.qPerpNorm, c.inertia);

    c.strengthOk = c.stress < c.resistance;
    c.allowedDeflection = AllowedDeflection(c.deflectionSpan);
    c.deflectionOk = DeflectionOk(c.deflectionSpan, c.deflection);
    c.capacity = static_cast<long double>(c.resistance) * c.sectionModulus * kCapacityFactor;
    return wooden;
}

SectionCheck CheckWoodenRafter(const RafterInput &in, const RafterStatics &statics)
{
    return CheckWoodenSection(in, statics).section;
}

} // namespace tevrin
