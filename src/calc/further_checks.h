#pragma once
// Checks beyond the verdict's bending and deflection: shear at the supports and
// the local stability of a steel section's flange and web; and, in words,
// everything the program does not check. The verdict itself never reads them.

#include "profile_types.h"
#include "run.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tevrin {

// The largest shear stress of a rectangle over the mean.
inline constexpr double kRectangleShearFactor = 1.5;

struct ShearCheck {
    double shear = 0;      // kg: the largest at a support
    double stress = 0;     // MPa
    double strength = 0;   // MPa: timber, the grade's shear strength; steel, Ry
    double resistance = 0; // MPa: timber, strength·kmod; steel, 0.58·Ry·γc
    // Timber: b and h, mm. Steel: Sx, cm3, Ix, cm4, and the webs' thickness together, cm.
    double width = 0;
    double height = 0;
    double firstMoment = 0;
    double inertia = 0;
    double thickness = 0;

    double Utilisation() const { return stress / resistance; }
    bool Ok() const { return stress <= resistance; }
};

enum class PlatePart { Flange, Web };

// λ = (width / thickness)·√(Ry / E) against its limit.
struct LocalStabilityCheck {
    PlatePart part = PlatePart::Flange;
    double widthMm = 0; // the flange's outstand (or its width between webs), the web's height
    double thicknessMm = 0;
    double ry = 0; // MPa
    double slenderness = 0;
    double limit = 0;

    double Utilisation() const { return slenderness / limit; }
    bool Ok() const { return slenderness <= limit; }
};

struct FurtherChecks {
    std::optional<ShearCheck> shear;
    std::vector<LocalStabilityCheck> localStability;
    // What is not checked, one sentence each: first what this section lacks, then what no section gets.
    std::vector<std::string> notChecked;
    std::size_t sectionSpecific = 0; // how many of them are about this section
    // Every check that governs this section was made: otherwise selection
    // recommends it only when asked to.
    bool complete = true;

    bool MadeChecksPass() const;
};

FurtherChecks CheckFurther(const FinishedRun &run);

// Whether the program makes every check that governs sections of the shape.
bool ShapeFullyChecked(SectionShape shape);

} // namespace tevrin
