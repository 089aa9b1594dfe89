#pragma once
// The profiles of the worked steel example.

#include "profile.h"
#include "run.h"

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

// A catalog that holds one rafter row for every type and designation asked
// for, named as asked, and one lathing mass.
inline ProfileLookup LookupOfOneRow(const ProfileRecord &rafter = ExampleRafterProfile(),
                                    double lathMass = kExampleLathMass)
{
    return {[rafter](const std::string &type, const std::string &marka) {
                ProfileRecord profile = rafter;
                profile.type = type;
                profile.marka = marka;
                return profile;
            },
            [lathMass](const std::string &, const std::string &) { return lathMass; }};
}

} // namespace tevrin
