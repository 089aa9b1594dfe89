#pragma once
// One calculation run: from the window's inputs to a finished section check.

#include "form.h"
#include "profile.h"
#include "section_check.h"

#include <functional>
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

using RunOutcome = std::variant<EmptyInput, InvalidInput, SectionCheck>;

// Throws Error for every other failure; notify shows an informational message
// (the steel resistance fallback) and the run goes on after it returns.
RunOutcome RunCalculation(const FormState &form, const ProfileLookup &catalog,
                          const std::function<void(const std::string &)> &notify);

// The text of the standard error box: a full stop is added when the last
// character sorts after ".".
std::string ErrorBoxText(const std::string &errorText);

} // namespace tevrin
