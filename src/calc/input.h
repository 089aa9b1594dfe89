#pragma once
// The values of one calculation run, as read from the window's inputs.

#include <cstdint>
#include <string>

namespace tevrin {

enum class RafterKind { Wood, Steel };

struct RafterInput {
    RafterKind rafterKind = RafterKind::Steel;
    RafterKind lathKind = RafterKind::Steel;
    bool givenLoads = false;
    float spanA = 0;        // m
    float spanB = 0;        // m
    float slopeDeg = 0;     // degrees
    float rafterStep = 0;   // m
    float lathStep = 0;     // m
    float lathWidth = 0;    // m
    float lathHeight = 0;   // m
    float coverWeight = 0;  // kg/m2
    float snowLoad = 0;     // kg/m2
    float snowFactor = 0;
    float qNormGiven = 0;   // kg/m
    float qDesignGiven = 0; // kg/m
    float woodWidth = 0;    // m
    float woodHeight = 0;   // m
    std::int32_t woodWidthMm = 0;
    std::int32_t woodHeightMm = 0;
    std::string woodGrade;
    std::string rafterProfileType;
    std::string rafterProfileMark;
    int steelGradeIndex = 0;
    std::string lathProfileType;
    std::string lathProfileMark;
};

} // namespace tevrin
