#include "statics.h"

#include "design_constants.h"
#include "numbers.h"

#include <cmath>

namespace tevrin {

namespace {

const float kMomentDivisor = 8;
const float kMetresToCm = 100;
const float kDeflectionNumerator = 5;

struct DeflectionVariant {
    double loadConversion; // kg/m to the unit the stiffness is in
    float stiffness;       // 384 E
};
const DeflectionVariant kWoodDeflection{0.01, 384.0f * kTimberModulusMpa * 10}; // E in kg/cm2
const DeflectionVariant kSteelDeflection{0.001, 384.0f * kSteelModulusMpa};

} // namespace

RafterStatics ComputeRafterStatics(const RafterInput &in, const RafterLoads &loads)
{
    RafterStatics s;
    s.cosSlope = loads.cosSlope;
    s.lengthA = SlopeLength(in.spanA, s.cosSlope);
    s.lengthB = SlopeLength(in.spanB, s.cosSlope);
    const long double cosSlope = s.cosSlope;
    s.qPerpNorm = StoreFloat(loads.qNorm * cosSlope * cosSlope);
    s.qPerpDesign = StoreFloat(loads.qDesign * cosSlope * cosSlope);
    const long double a = s.lengthA;
    const long double b = s.lengthB;
    s.supportMoment = StoreFloat(CheckedDivide((a * a * a + b * b * b) * s.qPerpDesign, (a + b) * kMomentDivisor));
    // After the support moment, so that its fault comes first as it always has.
    s.sinSlope = SlopeSine(in.slopeDeg);
    s.qAlongDesign = StoreFloat(loads.qDesign * cosSlope * s.sinSlope);
    return s;
}

float DeflectionSpan(const RafterStatics &statics)
{
    const float longer = statics.lengthA >= statics.lengthB ? statics.lengthA : statics.lengthB;
    return StoreFloat(static_cast<long double>(kMetresToCm) * longer);
}

float RafterDeflection(RafterKind kind, float deflectionSpan, float qPerpNorm, float inertia)
{
    const DeflectionVariant &v = kind == RafterKind::Wood ? kWoodDeflection : kSteelDeflection;
    const long double spanPow4 = std::pow(static_cast<double>(deflectionSpan), 4.0);
    const long double load = static_cast<long double>(kDeflectionNumerator) * qPerpNorm * v.loadConversion;
    const long double stiffness = static_cast<long double>(v.stiffness) * inertia * kStiffnessReduction;
    return StoreFloat(CheckedDivide(spanPow4 * load, stiffness));
}

long double AllowedDeflection(float deflectionSpan)
{
    return kAllowedDeflectionRatio * deflectionSpan;
}

bool DeflectionOk(float deflectionSpan, float deflection)
{
    return AllowedDeflection(deflectionSpan) > deflection;
}

} // namespace tevrin
