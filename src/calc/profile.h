#pragma once
// One catalog profile and the lookups a calculation run needs.

#include <functional>
#include <optional>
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
    // The outline's figures, for the checks beyond bending and deflection. A
    // catalog without them still reads; those checks are then not made.
    struct Dimensions {
        double heightMm = 0;
        double widthMm = 0;      // the flange's
        double firstMoment = 0;  // Sx, cm3: of the part on one side of the bending axis
    };
    std::optional<Dimensions> dimensions;
    bool dimensionsUnreadable = false; // the catalog gives them, but not as positive numbers
};

// The two catalog lookups a run makes: the rafter profile (rafter reader) and
// the mass per metre of the lathing profile (lathing reader). Both throw Error.
struct ProfileLookup {
    std::function<ProfileRecord(const std::string &type, const std::string &marka)> findProfile;
    std::function<double(const std::string &type, const std::string &marka)> findProfileMass;
};

} // namespace tevrin
