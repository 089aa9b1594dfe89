#pragma once
// Design values the calculation works with; the checks and the note read them here.

namespace tevrin {

// The program takes a kilogram-force as 10 N (g = 10 m/s²): kg*m over cm3 is MPa times 10.
inline constexpr float kStressFactor = 10;
inline constexpr double kNewtonsPerKgf = 10;

inline constexpr float kSteelModulusMpa = 206000.0f;   // E of rolled steel
inline constexpr double kSteelWorkingConditions = 0.9; // γc
inline constexpr double kSteelShearToYield = 0.58;     // Rs = 0.58 Ry

inline constexpr long double kTimberServiceFactor = 0.8L; // kmod, applied to bending and shear alike

// The largest conditional slenderness of a plate of a beam working elastically:
// a flange outstand, a closed section's flange between its webs, and a web
// without stiffeners under local load from the lathing.
inline constexpr double kFlangeOutstandSlenderness = 0.5;
inline constexpr double kClosedFlangeSlenderness = 1.5;
inline constexpr double kWebSlenderness = 2.5;

} // namespace tevrin
