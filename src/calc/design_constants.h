#pragma once
// Design values the calculation works with; the checks and the note read them here.

namespace tevrin {

// The program takes a kilogram-force as 10 N (g = 10 m/s²): kg*m over cm3 is MPa times 10.
inline constexpr double kNewtonsPerKgf = 10;
inline constexpr float kStressFactor = static_cast<float>(kNewtonsPerKgf);

// π as the calculation takes it: the results are tied to this approximation.
inline constexpr double kPi = 3.141592;

inline constexpr float kTimberDensity = 600;        // kg/m3, of the timber rafter and lathing
inline constexpr float kTimberModulusMpa = 10000.0f; // E along the grain, for the deflection

// Snow on the roof: all of it up to 25°, none from 60°, falling linearly between;
// 1.25 times the typed load on slopes from 20° to 30° (the two-slope roof's
// variant with one slope loaded more).
inline constexpr float kFullSnowLimitDeg = 25;
inline constexpr float kNoSnowLimitDeg = 60;
inline constexpr float kIncreaseBandFromDeg = 20;
inline constexpr float kIncreaseBandToDeg = 30;
inline constexpr float kSnowIncrease = 1.25f;

// The deflection: E·I reduced by this factor, against span / 200.
inline constexpr double kStiffnessReduction = 0.8;
inline constexpr long double kAllowedDeflectionRatio = 0.005L;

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
