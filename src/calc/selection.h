#pragma once
// The lightest designation of the rafter's profile type that passes both checks,
// as the window's «Подобрать профиль» and tevrin-cli --select find it.

#include "run.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tevrin {

// How one run ended, as a handler sees it, with its informational messages collected.
struct RunResult {
    std::vector<std::string> messages; // in the order the run gave them
    std::optional<EmptyInput> empty;
    std::optional<InvalidInput> invalid;
    std::optional<std::string> error; // the error's whole text, before the error box's full stop
    std::optional<FinishedRun> finished;

    bool PassesBothChecks() const { return finished && finished->check.strengthOk && finished->check.deflectionOk; }
};

// RunCalculation with its errors and messages caught into the result.
RunResult RunCollected(const FormState &form, const ProfileLookup &catalog);

struct SelectionCandidate {
    std::string marka;
    RunResult result;
};

struct Selection {
    std::string type;
    std::vector<SelectionCandidate> candidates; // in list order
    std::optional<std::size_t> selected;        // the lightest (smallest P) passing candidate, the first of equals
};

// Runs the check with every designation of the form's rafter type in place of its
// own, in list order. A timber rafter has no designation to choose: nothing is selected.
Selection SelectLightest(const FormState &form, const std::vector<std::string> &marks, const ProfileLookup &catalog);

} // namespace tevrin
