#include "beam_diagrams.h"

#include "numbers.h"

#include <algorithm>

namespace tevrin {

namespace {

// The end moments' share of a span's shear: the difference of its end moments over its length.
long double MomentShear(long double momentDifference, float length)
{
    return length == 0 ? 0 : CheckedDivide(momentDifference, length);
}

SpanForces SpanOf(float start, float length, float load, long double momentAtStart, long double momentAtEnd)
{
    SpanForces span;
    span.start = start;
    span.length = length;
    span.momentAtStart = StoreFloat(momentAtStart);
    span.shearAtStart = StoreFloat(static_cast<long double>(load) * length / 2 + MomentShear(momentAtEnd - momentAtStart, length));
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
    beam.supportMoment = statics.supportMoment;
    const long double middle = -static_cast<long double>(statics.supportMoment);
    beam.spans[0] = SpanOf(0, statics.lengthA, beam.load, 0, middle);
    beam.spans[1] = SpanOf(statics.lengthA, statics.lengthB, beam.load, middle, 0);
    const SpanForces &a = beam.spans[0];
    const SpanForces &b = beam.spans[1];
    const long double shearAtEndOfA = ShearAt(a, beam.load, a.length);
    beam.reactions[0] = a.length == 0 ? 0 : a.shearAtStart;
    beam.reactions[1] = StoreFloat(b.shearAtStart - shearAtEndOfA);
    beam.reactions[2] = b.length == 0 ? 0 : StoreFloat(-ShearAt(b, beam.load, b.length));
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
