#pragma once
// The rafter as a two-span continuous beam along the slope: support moment and deflection.

#include "input.h"
#include "loads.h"

namespace tevrin {

struct RafterStatics {
    float cosSlope = 0;
    float lengthA = 0;        // m, along the slope
    float lengthB = 0;        // m
    float qPerpNorm = 0;      // kg/m of rafter, across it
    float qPerpDesign = 0;    // kg/m
    float supportMoment = 0;  // kg*m, over the middle support
    // Beyond the checks: the load along the rafter, for its reactions and axial force.
    float sinSlope = 0;
    float qAlongDesign = 0;   // kg/m of rafter, along it, down the slope: qDesign cos sin
};

RafterStatics ComputeRafterStatics(const RafterInput &input, const RafterLoads &loads);

// The longer span along the slope, cm. The checks form it after their stress,
// so that a fault there comes first.
float DeflectionSpan(const RafterStatics &statics);

// Mid-span deflection of the longer span as a simple beam, cm; inertia in cm4.
float RafterDeflection(RafterKind kind, float deflectionSpan, float qPerpNorm, float inertia);

// Span/200 in cm, kept at extended precision: the report prints this product.
long double AllowedDeflection(float deflectionSpan);
bool DeflectionOk(float deflectionSpan, float deflection);

} // namespace tevrin
