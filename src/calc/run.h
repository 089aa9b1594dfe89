#pragma once
// One calculation run: from the window's inputs to a finished section check.

#include "profile.h"
#include "section_check.h"

#include <functional>
#include <string>
#include <variant>

namespace tevrin {

// The texts, checked states and selected indexes of the window's inputs,
// with the window's defaults. Control names are given where the field is read.
struct FormState {
    char decimalSeparator = '.'; // the system's, used for every conversion
    std::string spanA = "4000";      // LEA, mm
    std::string spanB = "3000";      // LEB, mm
    std::string slope = "30";        // LEUgol, degrees
    std::string snow = "120";        // LESnow, kg/m2
    std::string snowFactor = "1.6";  // LEYf; the window writes 1.6 with its separator
    std::string cover = "10";        // LEPokr, kg/m2
    std::string rafterStep = "1200"; // LEStrStep, mm
    std::string lathStep = "350";    // LEObrStep, mm
    std::string lathWidth = "100";   // LEObrB, mm
    std::string lathHeight = "32";   // LEObrH, mm
    bool givenLoads = false;         // CB1
    std::string qDesign = "200";     // LEqr, kg/m
    std::string qNorm = "130";       // LEqn, kg/m
    bool woodenRafter = false;       // RBDerStr checked (else RBMetStr)
    bool woodenLathing = false;      // RBDerObr checked (else RBMetObr)
    std::string woodWidth = "50";    // LEStrB, mm
    std::string woodHeight = "150";  // LEStrH, mm
    std::string woodGrade = "2";     // CBSort text
    std::string rafterType;          // CBTypeStr text
    std::string rafterMark;          // CBMarkaStr text
    int steelGradeIndex = 0;         // CBSteel index
    std::string lathType;            // CBTypeObr text
    std::string lathMark;            // CBMarkaObr text
};

// A required input was empty: show the message, then focus the control.
struct EmptyInput {
    std::string control; // object name, e.g. "LEA"
    std::string message;
};

using RunOutcome = std::variant<EmptyInput, SectionCheck>;

// Throws Error for every other failure; notify shows an informational message
// (the steel resistance fallback) and the run goes on after it returns.
RunOutcome RunCalculation(const FormState &form, const ProfileLookup &catalog,
                          const std::function<void(const std::string &)> &notify);

// The text of the standard error box: a full stop is added when the last
// character sorts after ".".
std::string ErrorBoxText(const std::string &errorText);

} // namespace tevrin
