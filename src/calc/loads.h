#pragma once
// Normative and design line loads on the rafter, kg per metre of horizontal projection.

#include "input.h"

#include <functional>

namespace tevrin {

struct RafterLoads {
    bool givenLoads = false;
    float cosSlope = 0;
    float snowCoefficient = 0;
    float snowAreaLoad = 0; // kg/m2, after the increase for slopes from 20 to 30 degrees
    float rafterWeight = 0;
    float lathWeight = 0;
    float coverLoad = 0;
    float snowLineLoad = 0;
    float qNorm = 0;
    float rafterWeightDesign = 0;
    float lathWeightDesign = 0;
    float coverLoadDesign = 0;
    float snowLineLoadDesign = 0;
    float qDesign = 0;
};

// The load factors of the own weights and the covering; the snow takes the typed snow factor.
struct DeadLoadFactors {
    double rafter = 0;
    double lath = 0;
    double cover = 0;
};
DeadLoadFactors DeadLoadFactorsOf(RafterKind rafterKind, RafterKind lathKind);

float SlopeCosine(float slopeDeg);
// With the same radians as the cosine: the load along the slope takes it.
float SlopeSine(float slopeDeg);
float SnowCoefficient(float slopeDeg);

// Length of a span along the slope, m.
float SlopeLength(float span, float cosSlope);

// rafterProfileMass is P of the steel rafter, kg/m (unused for timber). lathProfileMass
// is asked only for steel lathing with computed loads; a timber rafter's input
// always has timber lathing, so its run passes none.
RafterLoads ComputeRafterLoads(const RafterInput &input, double rafterProfileMass,
                               const std::function<double()> &lathProfileMass);

} // namespace tevrin
