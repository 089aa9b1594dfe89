#include "loads.h"

#include "design_constants.h"
#include "numbers.h"

#include <cmath>

namespace tevrin {

namespace {

const long double kSnowDeclinePerDeg = 0.02857142857142857143L; // 1/35
const long double kOneOver180 = 0.0055555555555555555556L;

struct LoadFactors {
    double rafter;
    double woodLathing;
    double steelLathing;
    double cover;
};
const LoadFactors kWoodRafterFactors{1.1, 1.1, 1.1, 1.1};
const LoadFactors kSteelRafterFactors{1.05, 1.1, 1.05, 1.1};

float SnowAreaLoad(float snowLoad, float slopeDeg)
{
    const bool inIncreaseBand = slopeDeg >= kIncreaseBandFromDeg && slopeDeg <= kIncreaseBandToDeg;
    return inIncreaseBand ? StoreFloat(static_cast<long double>(snowLoad) * kSnowIncrease) : snowLoad;
}

} // namespace

DeadLoadFactors DeadLoadFactorsOf(RafterKind rafterKind, RafterKind lathKind)
{
    const LoadFactors &factors = rafterKind == RafterKind::Steel ? kSteelRafterFactors : kWoodRafterFactors;
    return {factors.rafter, lathKind == RafterKind::Steel ? factors.steelLathing : factors.woodLathing,
            factors.cover};
}

namespace {

long double SlopeRadians(float slopeDeg)
{
    return kPi * static_cast<long double>(slopeDeg) * kOneOver180;
}

} // namespace

float SlopeCosine(float slopeDeg)
{
    return StoreFloat(std::cos(static_cast<double>(SlopeRadians(slopeDeg))));
}

float SlopeSine(float slopeDeg)
{
    return StoreFloat(std::sin(static_cast<double>(SlopeRadians(slopeDeg))));
}

float SnowCoefficient(float slopeDeg)
{
    if (slopeDeg <= kFullSnowLimitDeg)
        return 1;
    if (slopeDeg >= kNoSnowLimitDeg)
        return 0;
    return StoreFloat(1 - (static_cast<long double>(slopeDeg) - kFullSnowLimitDeg) * kSnowDeclinePerDeg);
}

float SlopeLength(float span, float cosSlope)
{
    return StoreFloat(CheckedDivide(span, cosSlope));
}

RafterLoads ComputeRafterLoads(const RafterInput &in, double rafterProfileMass,
                               const std::function<double()> &lathProfileMass)
{
    RafterLoads loads;
    loads.givenLoads = in.givenLoads;
    if (in.givenLoads) {
        loads.cosSlope = SlopeCosine(in.slopeDeg);
        loads.qNorm = in.qNormGiven;
        loads.qDesign = in.qDesignGiven;
        return loads;
    }

    loads.snowCoefficient = SnowCoefficient(in.slopeDeg);
    loads.snowAreaLoad = SnowAreaLoad(in.snowLoad, in.slopeDeg);
    const long double cosSlope = loads.cosSlope = SlopeCosine(in.slopeDeg);
    const bool steelRafter = in.rafterKind == RafterKind::Steel;
    const bool steelLathing = in.lathKind == RafterKind::Steel;
    // A steel run has the lengths along the slope before its loads.
    float lengthA = 0;
    float lengthB = 0;
    if (steelRafter) {
        lengthA = SlopeLength(in.spanA, loads.cosSlope);
        lengthB = SlopeLength(in.spanB, loads.cosSlope);
    }

    if (steelRafter) {
        const float rafterMass = StoreFloat(rafterProfileMass);
        loads.rafterWeight = StoreFloat(CheckedDivide(rafterMass, cosSlope));
    } else {
        const long double crossSection = static_cast<long double>(in.woodWidth) * in.woodHeight;
        loads.rafterWeight = StoreFloat(CheckedDivide(crossSection * kTimberDensity, cosSlope));
    }

    if (steelLathing) {
        const float lathMass = StoreFloat(lathProfileMass());
        const long double lengthSum = static_cast<long double>(lengthA) + lengthB;
        const long double allLaths = CheckedDivide(static_cast<long double>(lathMass) * in.rafterStep * lengthSum,
                                                   in.lathStep);
        loads.lathWeight = StoreFloat(CheckedDivide(allLaths, lengthSum * cosSlope));
    } else {
        const long double perLath = static_cast<long double>(in.lathWidth) * in.lathHeight * kTimberDensity * in.rafterStep;
        const long double lathsPerMetre = CheckedDivide(1, in.lathStep);
        loads.lathWeight = StoreFloat(CheckedDivide(perLath * lathsPerMetre, cosSlope));
    }

    loads.coverLoad = StoreFloat(CheckedDivide(static_cast<long double>(in.coverWeight) * in.rafterStep, cosSlope));
    loads.snowLineLoad = StoreFloat(static_cast<long double>(loads.snowAreaLoad) * loads.snowCoefficient * in.rafterStep);
    loads.qNorm = StoreFloat(static_cast<long double>(loads.rafterWeight) + loads.lathWeight + loads.coverLoad
                             + loads.snowLineLoad);

    const DeadLoadFactors factors = DeadLoadFactorsOf(in.rafterKind, in.lathKind);
    loads.rafterWeightDesign = StoreFloat(static_cast<long double>(loads.rafterWeight) * factors.rafter);
    loads.lathWeightDesign = StoreFloat(static_cast<long double>(loads.lathWeight) * factors.lath);
    loads.coverLoadDesign = StoreFloat(static_cast<long double>(loads.coverLoad) * factors.cover);
    loads.snowLineLoadDesign = StoreFloat(static_cast<long double>(loads.snowLineLoad) * in.snowFactor);
    loads.qDesign = StoreFloat(static_cast<long double>(loads.rafterWeightDesign) + loads.lathWeightDesign
                               + loads.coverLoadDesign + loads.snowLineLoadDesign);
    return loads;
}

} // namespace tevrin
