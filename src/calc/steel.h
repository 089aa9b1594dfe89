#pragma once
// Steel rafter: design resistance by grade and rolled thickness, and the section check.

#include "profile.h"
#include "section_check.h"
#include "statics.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tevrin {

// The grades of the steel list, by index.
extern const std::array<const char *, 13> kSteelGradeNames;

inline const char *const kSteelResistanceFallbackMessage =
    "Расчетное сопротивление для выбранной стали при заданной толщине проката - не определено. "
    "Для приблизительного расчета Ry будет принято равным 200 МПа.";

// The larger of web and flange thickness, mm.
float RolledThickness(const ProfileRecord &profile);

// A thickness range of the resistance table, mm; `to` is infinite where the grade has no upper bound.
struct ThicknessRange {
    float from = 0;
    bool fromIncluded = true;
    float to = 0;
    bool toIncluded = true;
};

struct SteelResistance {
    float thicknessMm = 0;
    float ry = 0;                        // MPa
    std::optional<ThicknessRange> range; // none: the grade does not cover the thickness, Ry is the fallback
};

// Ry, MPa, with the row it came from. A thickness the grade does not cover gives
// 200 after notify has shown the fallback message.
SteelResistance SteelResistanceFor(int gradeIndex, float thicknessMm,
                                   const std::function<void(const std::string &)> &notify);
float SteelDesignResistance(int gradeIndex, float thicknessMm,
                            const std::function<void(const std::string &)> &notify);

SectionCheck CheckSteelRafter(const ProfileRecord &profile, float ry, const RafterStatics &statics);

} // namespace tevrin
