#pragma once
// The result of one section check, as the report reads it.

#include "input.h"

namespace tevrin {

struct SectionCheck {
    float moment = 0;         // kg*m
    float sectionModulus = 0; // cm3
    float inertia = 0;        // cm4
    float stress = 0;         // MPa
    float resistance = 0;     // MPa: fmd for timber, R for steel
    RafterKind resistanceKind = RafterKind::Wood;
    float reserve = 0;        // fraction; -1 when there is none
    long double capacity = 0; // kg*m
    float deflection = 0;     // cm
    float deflectionSpan = 0; // cm
    long double allowedDeflection = 0; // cm
    bool strengthOk = false;
    bool deflectionOk = false;
};

} // namespace tevrin
