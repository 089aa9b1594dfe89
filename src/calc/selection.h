#pragma once
// Selection: the lightest steel designation over the chosen profile types, and
// the smallest standard timber size, that pass every check the program makes.
// The window's «Подобрать профиль» and tevrin-cli --select both call these.

#include "further_checks.h"
#include "run.h"
#include "timber_sizes.h"

#include <cstddef>
#include <functional>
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
    std::optional<FurtherChecks> further; // with a finished run

    bool PassesBothChecks() const { return finished && finished->check.strengthOk && finished->check.deflectionOk; }
    // Bending, deflection and every further check that was made.
    bool PassesEveryCheck() const { return PassesBothChecks() && further->MadeChecksPass(); }
};

// RunCalculation with its errors and messages caught into the result.
RunResult RunCollected(const FormState &form, const ProfileLookup &catalog);

// How much of the resistance the stress takes, and of the allowed deflection the deflection.
double StrengthUtilisation(const SectionCheck &check);
double DeflectionUtilisation(const SectionCheck &check);

// How much of each limit a passing candidate takes, for the tables of candidates.
struct Utilisations {
    double strength = 0;
    double deflection = 0;
    std::optional<double> shear;  // none: not checked
    std::optional<double> flange; // local stability
    std::optional<double> web;
};

// Of a finished run and its further checks.
Utilisations UtilisationsOf(const FinishedRun &run, const FurtherChecks &further);

// A profile type to search and its designations, in stored order.
struct TypeDesignations {
    std::string type;
    std::vector<std::string> marks;
};

// A candidate of either search: a steel profile (its type and designation) or
// a timber size, and how its run ended.
struct Candidate {
    std::string type;  // a steel profile's type
    std::string marka; // and its designation
    TimberSize size;   // a timber rafter's thickness (its width b) and width (its height h)
    RunResult result;
};

// Shown each candidate as soon as it is run, in the order run. A selection
// keeps only its choice: thousands of whole runs held at once would cost more
// memory than the runs cost time.
using CandidateSeen = std::function<void(const Candidate &)>;

// How many passing candidates after the choice a selection keeps, best first.
inline constexpr std::size_t kRunnersUp = 4;

struct Selection {
    std::size_t candidatesRun = 0; // in the order searched
    // The best passing candidate: the lightest (smallest P) steel profile, and
    // among equals the type listed first, then the designation stored first;
    // the timber size of the smallest cross-section, and among equals the deeper.
    std::optional<Candidate> selected;
    std::vector<Candidate> runnersUp;           // the next best passing, in the same order
    std::vector<std::string> typesWithoutRows;  // steel types searched that have no designation
    std::vector<std::string> typesOfOtherSteel; // steel types not searched: their tables are for other steels
};

// Whether «все типы» searches the type by default: the program makes every
// check that governs its sections. Angles, tees, Z and lipped sections and
// tubes are searched only when asked for by name.
bool SearchedByDefault(const std::string &type);

// A candidate must pass every check made; one whose governing checks were not
// all made (a type searched only when asked for, a row without dimensions) can
// be chosen only when the search admits such candidates.
struct SteelSelectionRules {
    bool admitUnchecked = false;
};

// The rules for the types a user chose: such candidates are admitted as soon
// as a type not searched by default is among them.
SteelSelectionRules RulesForTypes(const std::vector<TypeDesignations> &types);

// Whether the candidate passes and may be chosen under the rules.
bool Eligible(const RunResult &result, const SteelSelectionRules &rules);

// Runs the check with every designation of every type given in place of the
// form's rafter profile; a type whose table is for other steels than the
// form's is skipped. The form's rafter must be steel.
Selection SelectLightestSteel(const FormState &form, const std::vector<TypeDesignations> &types,
                              const ProfileLookup &catalog, const CandidateSeen &seen = nullptr,
                              const SteelSelectionRules &rules = {});

// Which standard sizes are rafters at all: thin deep boards are not, and the
// check does not cover lateral stability.
struct TimberLimits {
    std::int32_t minThicknessMm = 40;
    double maxHeightToThickness = 5; // the height at most this many thicknesses
};

bool WithinLimits(const TimberSize &size, const TimberLimits &limits);

// Runs the check with every size within the limits as the rafter's width
// (the thickness) and height (the timber's width). The form's rafter must be timber.
Selection SelectTimberSize(const FormState &form, const std::vector<TimberSize> &sizes, const TimberLimits &limits,
                           const CandidateSeen &seen = nullptr);

// What a selection searches: a steel rafter's profile types under their rules,
// or a timber rafter's standard sizes within the limits.
struct SelectionSpace {
    std::vector<TypeDesignations> types;
    SteelSelectionRules rules;
    std::vector<TimberSize> sizes;
    TimberLimits limits;
};

// The one selection the window's dialog and tevrin-cli both run: over the
// space's steel types or its timber sizes, as the form's rafter is steel or timber.
Selection SelectSection(const FormState &form, const SelectionSpace &space, const ProfileLookup &catalog,
                        const CandidateSeen &seen = nullptr);

// Whether a candidate passes and may be chosen in that space.
bool Admitted(const FormState &form, const SelectionSpace &space, const RunResult &result);

} // namespace tevrin
