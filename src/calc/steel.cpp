#include "steel.h"

#include "design_constants.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tevrin {

const std::array<const char *, 13> kSteelGradeNames{
    "С235", "С245", "С255", "С275", "С285", "С345", "С345К",
    "С375", "С390", "С390К", "С440", "С590", "С590К"};

namespace {

const double kThicknessCmToMm = 10;
const long double kCapacityFactor = 0.1L;
const float kFallbackRy = 200;
const float kNoUpperBound = std::numeric_limits<float>::infinity();

struct ResistanceRow {
    int grade;
    ThicknessRange range;
    float ry; // MPa
};

// Rolled sections; within a grade the ranges follow each other without gaps.
const ResistanceRow kSteelResistanceTable[] = {
    {0, {2, true, 20, false}, 230},    {0, {20, true, 40, false}, 220},
    {0, {40, true, 100, true}, 210},   {0, {100, false, kNoUpperBound, false}, 190},
    {1, {2, true, 20, true}, 240},
    {2, {2, true, 4, false}, 250},     {2, {4, true, 20, false}, 240},    {2, {20, true, 40, true}, 230},
    {3, {2, true, 10, false}, 270},    {3, {10, true, 20, true}, 260},
    {4, {2, true, 4, false}, 280},     {4, {4, true, 10, false}, 270},    {4, {10, true, 20, true}, 260},
    {5, {2, true, 10, false}, 335},    {5, {10, true, 20, false}, 315},   {5, {20, true, 40, false}, 300},
    {5, {40, true, 60, false}, 280},   {5, {60, true, 80, false}, 270},   {5, {80, true, 160, true}, 260},
    {6, {4, true, 10, true}, 335},
    {7, {2, true, 10, false}, 365},    {7, {10, true, 20, false}, 345},   {7, {20, true, 40, true}, 325},
    {8, {4, true, 50, true}, 380},
    {9, {4, true, 30, true}, 380},
    {10, {4, true, 30, false}, 430},   {10, {30, true, 50, true}, 400},
    {11, {10, true, 36, true}, 515},
    {12, {16, true, 40, true}, 515},
};

bool Covers(const ThicknessRange &range, float t)
{
    const bool aboveFrom = range.fromIncluded ? t >= range.from : t > range.from;
    const bool belowTo = range.toIncluded ? t <= range.to : t < range.to;
    return aboveFrom && belowTo;
}

} // namespace

float RolledThickness(const ProfileRecord &profile)
{
    const float web = StoreFloat(profile.ts * kThicknessCmToMm);
    const float flange = StoreFloat(profile.tf * kThicknessCmToMm);
    return std::max(web, flange);
}

SteelResistance SteelResistanceFor(int gradeIndex, float thicknessMm,
                                   const std::function<void(const std::string &)> &notify)
{
    for (const ResistanceRow &row : kSteelResistanceTable)
        if (row.grade == gradeIndex && Covers(row.range, thicknessMm))
            return {thicknessMm, row.ry, row.range};
    notify(kSteelResistanceFallbackMessage);
    return {thicknessMm, kFallbackRy, std::nullopt};
}

float SteelDesignResistance(int gradeIndex, float thicknessMm,
                            const std::function<void(const std::string &)> &notify)
{
    return SteelResistanceFor(gradeIndex, thicknessMm, notify).ry;
}

SectionCheck CheckSteelRafter(const ProfileRecord &profile, float ry, const RafterStatics &statics)
{
    SectionCheck c;
    c.resistanceKind = RafterKind::Steel;
    c.moment = statics.supportMoment;
    c.sectionModulus = StoreFloat(profile.wx);
    c.inertia = StoreFloat(profile.ix);
    c.stress = StoreFloat(CheckedDivide(static_cast<long double>(kStressFactor) * c.moment, c.sectionModulus));
    c.resistance = StoreFloat(static_cast<long double>(ry) * kSteelWorkingConditions);
    c.deflectionSpan = DeflectionSpan(statics);
    c.deflection = RafterDeflection(RafterKind::Steel, c.deflectionSpan, statics.qPerpNorm, c.inertia);

    c.strengthOk = c.stress < c.resistance;
    // Formed before the report is touched: a zero stress fails the run, not half a report.
    c.reserve = c.stress >= c.resistance
        ? -1
        : StoreFloat(CheckedDivide(static_cast<long double>(c.resistance) - c.stress, c.stress));
    c.capacity = static_cast<long double>(c.resistance) * c.sectionModulus * kCapacityFactor;
    c.allowedDeflection = AllowedDeflection(c.deflectionSpan);
    c.deflectionOk = DeflectionOk(c.deflectionSpan, c.deflection);
    return c;
}

} // namespace tevrin
