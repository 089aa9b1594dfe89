#pragma once
// The profiles of the worked steel example.

#include "profile.h"

namespace tevrin {

// Rafter: P 10 kg/m, Wx 100 cm3, Ix 1000 cm4, 8 mm thick.
inline ProfileRecord ExampleRafterProfile()
{
    ProfileRecord rafter;
    rafter.ts = rafter.tf = 0.8;
    rafter.ix = 1000;
    rafter.wx = 100;
    rafter.p = 10;
    return rafter;
}

const double kExampleLathMass = 3; // kg/m

} // namespace tevrin
