#pragma once
// One calculation run: from the window's inputs to a finished section check.

#include "form.h"
#include "loads.h"
#include "profile.h"
#include "section_check.h"
#include "statics.h"
#include "steel.h"
#include "wood.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace tevrin {

// A required input was empty: show the message, then focus the control.
struct EmptyInput {
    std::string control; // object name, e.g. "LEA"
    std::string message;
};

// A typed number outside its physical range (negative, or a slope beyond
// 90 degrees): show the message, then focus the control.
struct InvalidInput {
    std::string control;
    std::string message;
};

// The records of a run that reached its section check: what the report, the
// calculation note and the twin's JSON all read.
struct FinishedRun {
    FormState form;    // the inputs as the run read them
    RafterInput input; // their values; only the fields of the run's mode are set
    RafterLoads loads;
    RafterStatics statics;
    SectionCheck check;
    std::optional<TimberStrength> timber;       // timber rafter: size class and fm
    std::optional<float> utilisation;           // timber rafter: stress / fmd
    std::optional<ProfileRecord> rafterProfile; // steel rafter: the catalog row
    std::optional<SteelResistance> steel;       // steel rafter: thickness, Ry and its range
    std::optional<double> lathMass;             // P of the steel lathing profile, when it was looked up
};

using RunOutcome = std::variant<EmptyInput, InvalidInput, FinishedRun>;

// Throws Error for every other failure; notify shows an informational message
// (the steel resistance fallback) and the run goes on after it returns.
RunOutcome RunCalculation(const FormState &form, const ProfileLookup &catalog,
                          const std::function<void(const std::string &)> &notify);

// The text of the standard error box: a full stop is added when the last
// character sorts after ".".
std::string ErrorBoxText(const std::string &errorText);

} // namespace tevrin
