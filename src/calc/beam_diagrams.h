#pragma once
// Bending moment, shear and axial force along the rafter: the two-span
// continuous beam of the statics under its design load, for the diagrams of the
// window and the note and the reactions of its supports. Sagging moments are
// positive; the moment over the middle support is -supportMoment.
//
// Support model: the lowest support that ends a span (1 at the eaves, or 2 when
// span A is 0) is a fixed hinge and takes the whole load along the slope; the
// other two are rollers that push across the rafter only. A span of zero length
// leaves one simple span: the support beside it stands where the middle one
// does and takes nothing.

#include "statics.h"

#include <array>
#include <cstddef>

namespace tevrin {

// One span as the diagrams read it. Along a span at a distance x (m) from its
// lower support: Q(x) = shearAtStart - q x, M(x) = momentAtStart + shearAtStart x - q x²/2.
struct SpanForces {
    float start = 0;         // m along the slope from the rafter's lower end
    float length = 0;        // m
    float shearAtStart = 0;  // kg, just above the lower support
    float momentAtStart = 0; // kg*m
    float maxMoment = 0;     // kg*m: the largest moment in the span; 0 at a support when nothing sags
    float maxMomentAt = 0;   // m from the rafter's lower end
};

// What a support does to the rafter, kg.
struct SupportReaction {
    float perpendicular = 0; // across the rafter, pushing it off the support; below 0 it lifts off (uplift)
    float alongSlope = 0;    // up the slope: the fixed support's only
    float vertical = 0;      // upward
    float horizontal = 0;    // towards the ridge
};

struct BeamDiagrams {
    float load = 0;          // kg/m of rafter, across it: the statics' qPerpDesign
    float alongLoad = 0;     // kg/m of rafter, down the slope: the statics' qAlongDesign
    float cosSlope = 0;
    float sinSlope = 0;
    // kg*m over the middle support: the statics' own value, the moment there
    // being -supportMoment; 0 when a span is 0 and the middle support is an end.
    float supportMoment = 0;
    std::array<SpanForces, 2> spans;         // A, then B
    std::array<SupportReaction, 3> reactions; // lower end, middle, upper end
    std::size_t fixedSupport = 0;            // which support takes the load along the slope
    // kg at the supports: N(x) = -alongLoad (lА + lВ - x); tension is positive.
    std::array<float, 3> axialForce{};
};

// Throws Error on a floating-point fault, as the run does.
BeamDiagrams ComputeBeamDiagrams(const RafterStatics &statics);

// x in m from the span's lower support, in extended precision for drawing.
long double ShearAt(const SpanForces &span, float load, long double x);
long double MomentAt(const SpanForces &span, float load, long double x);

} // namespace tevrin
