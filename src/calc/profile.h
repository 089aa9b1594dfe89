#pragma once
// One catalog profile and the lookups a calculation run needs.

#include <functional>
#include <string>

namespace tevrin {

struct ProfileRecord {
    std::string type;
    std::string marka;
    double ts = 0; // web thickness, cm
    double tf = 0; // flange thickness, cm
    double ix = 0; // second moment of area about the bending axis, cm4
    double wx = 0; // section modulus about the bending axis, cm3
    double p = 0;  // mass per metre, kg/m
};

// The two catalog lookups a run makes: the rafter profile (rafter reader) and
// the mass per metre of the lathing profile (lathing reader). Both throw Error.
struct ProfileLookup {
    std::function<ProfileRecord(const std::string &type, const std::string &marka)> findProfile;
    std::function<double(const std::string &type, const std::string &marka)> findProfileMass;
};

} // namespace tevrin
