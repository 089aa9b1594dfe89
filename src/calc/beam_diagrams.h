#pragma once
// Bending moment and shear along the rafter: the two-span continuous beam of the
// statics under its perpendicular design load, for the diagrams of the window
// and the note. Sagging moments are positive; the moment over the middle support
// is the statics' support moment with its sign, -supportMoment.

#include "statics.h"

#include <array>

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

struct BeamDiagrams {
    float load = 0;          // kg/m of rafter, across it: the statics' qPerpDesign
    float supportMoment = 0; // kg*m, the statics' own value: the moment there is -supportMoment
    std::array<SpanForces, 2> spans;   // A, then B
    std::array<float, 3> reactions{};  // kg: lower end, middle, upper end
};

// Throws Error on a floating-point fault, as the run does. A span of zero length
// is a clamp: the support beside it takes the moment and the whole shear, and
// the reaction at its far end is 0.
BeamDiagrams ComputeBeamDiagrams(const RafterStatics &statics);

// x in m from the span's lower support, in extended precision for drawing.
long double ShearAt(const SpanForces &span, float load, long double x);
long double MomentAt(const SpanForces &span, float load, long double x);

} // namespace tevrin
