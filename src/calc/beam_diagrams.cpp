#include "beam_diagrams.h"

#include "numbers.h"

#include <algorithm>

namespace tevrin {

namespace {

const long double kHalf = 0.5L; // a simple span's share of its load at each end

// The end moments' share of a span's shear: the difference of its end moments over its length.
long double MomentShear(long double momentDifference, float length)
{
    return length == 0 ? 0 : CheckedDivide(momentDifference, length);
}

// 0 - x rather than -x: nothing comes out as -0.
long double Opposite(long double x)
{
    return 0 - x;
}

SpanForces SpanOf(float start, float length, float load, long double momentAtStart, long double momentAtEnd)
{
    SpanForces span;
    span.start = start;
    span.length = length;
    span.momentAtStart = StoreFloat(momentAtStart);
    span.shearAtStart = StoreFloat(static_cast<long double>(load) * length * kHalf + MomentShear(momentAtEnd - momentAtStart, length));
    // Where the shear passes zero, kept within the span.
    const long double zeroShear = load == 0 ? 0 : CheckedDivide(span.shearAtStart, load);
    const long double at = std::clamp<long double>(zeroShear, 0, length);
    const long double moment = MomentAt(span, load, at);
    // A span that does not sag anywhere has its largest moment, 0, at a support.
    const bool sags = moment > 0;
    span.maxMoment = sags ? StoreFloat(moment) : 0;
    span.maxMomentAt = StoreFloat(start + (sags ? at : (momentAtStart == 0 ? 0 : length)));
    return span;
}

} // namespace

BeamDiagrams ComputeBeamDiagrams(const RafterStatics &statics)
{
    BeamDiagrams beam;
    beam.load = statics.qPerpDesign;
    beam.alongLoad = statics.qAlongDesign;
    beam.cosSlope = statics.cosSlope;
    beam.sinSlope = statics.sinSlope;
    const float a = statics.lengthA;
    const float b = statics.lengthB;
    // With one span of zero length the statics' moment is that of the other
    // span as a simple beam; over its end support the moment is 0.
    const bool continuous = a > 0 && b > 0;
    beam.supportMoment = continuous ? statics.supportMoment : 0;
    const long double middle = Opposite(beam.supportMoment);
    beam.spans[0] = SpanOf(0, a, beam.load, 0, middle);
    beam.spans[1] = SpanOf(a, b, beam.load, middle, 0);

    const long double q = beam.load;
    const long double moment = beam.supportMoment;
    std::array<long double, 3> across{};
    across[0] = a == 0 ? 0 : q * a * kHalf - MomentShear(moment, a);
    across[1] = q * (static_cast<long double>(a) + b) * kHalf + MomentShear(moment, a) + MomentShear(moment, b);
    across[2] = b == 0 ? 0 : q * b * kHalf - MomentShear(moment, b);

    beam.fixedSupport = a == 0 && b > 0 ? 1 : 0;
    const long double length = static_cast<long double>(a) + b;
    const float along = StoreFloat(static_cast<long double>(beam.alongLoad) * length);
    const long double cos = beam.cosSlope;
    const long double sin = beam.sinSlope;
    for (std::size_t i = 0; i < beam.reactions.size(); ++i) {
        SupportReaction &r = beam.reactions[i];
        r.perpendicular = StoreFloat(across[i]);
        r.alongSlope = i == beam.fixedSupport ? along : 0;
        r.vertical = StoreFloat(r.perpendicular * cos + r.alongSlope * sin);
        r.horizontal = StoreFloat(r.alongSlope * cos - r.perpendicular * sin);
    }
    // Everything above a section is held by the fixed support at the lower end, through the rafter.
    beam.axialForce[0] = StoreFloat(Opposite(static_cast<long double>(beam.alongLoad) * length));
    beam.axialForce[1] = StoreFloat(Opposite(static_cast<long double>(beam.alongLoad) * b));
    beam.axialForce[2] = 0;
    return beam;
}

long double ShearAt(const SpanForces &span, float load, long double x)
{
    return span.shearAtStart - load * x;
}

long double MomentAt(const SpanForces &span, float load, long double x)
{
    return span.momentAtStart + span.shearAtStart * x - load * x * x / 2;
}

} // namespace tevrin
