#include "selection.h"

#include "numbers.h"
#include "profile_types.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tevrin {

RunResult RunCollected(const FormState &form, const ProfileLookup &catalog)
{
    RunResult result;
    try {
        RunOutcome outcome = RunCalculation(form, catalog, [&result](const std::string &message) {
            result.messages.push_back(message);
        });
        if (auto *empty = std::get_if<EmptyInput>(&outcome))
            result.empty = std::move(*empty);
        else if (auto *invalid = std::get_if<InvalidInput>(&outcome))
            result.invalid = std::move(*invalid);
        else {
            result.finished = std::move(std::get<FinishedRun>(outcome));
            result.further = CheckFurther(*result.finished);
        }
    } catch (const std::exception &error) {
        result.error = ErrorText(error);
    }
    return result;
}

double StrengthUtilisation(const SectionCheck &check)
{
    return static_cast<double>(check.stress) / check.resistance;
}

double DeflectionUtilisation(const SectionCheck &check)
{
    return static_cast<double>(check.deflection / check.allowedDeflection);
}

Utilisations UtilisationsOf(const FinishedRun &run, const FurtherChecks &further)
{
    Utilisations u;
    u.strength = StrengthUtilisation(run.check);
    u.deflection = DeflectionUtilisation(run.check);
    if (further.shear)
        u.shear = further.shear->Utilisation();
    for (const LocalStabilityCheck &plate : further.localStability)
        (plate.part == PlatePart::Flange ? u.flange : u.web) = plate.Utilisation();
    return u;
}

namespace {

// Keeps the best candidates, best first; a later one goes after its equals.
template <typename Better>
void Rank(std::vector<Candidate> &ranked, Candidate &&candidate, Better better)
{
    const auto place = std::upper_bound(ranked.begin(), ranked.end(), candidate,
                                        [&better](const Candidate &a, const Candidate &b) { return better(a, b); });
    if (std::size_t(place - ranked.begin()) > kRunnersUp)
        return;
    ranked.insert(place, std::move(candidate));
    if (ranked.size() > kRunnersUp + 1)
        ranked.pop_back();
}

void Settle(Selection &selection, std::vector<Candidate> &ranked)
{
    if (ranked.empty())
        return;
    selection.selected = std::move(ranked.front());
    selection.runnersUp.assign(std::make_move_iterator(ranked.begin() + 1), std::make_move_iterator(ranked.end()));
}

} // namespace

bool SearchedByDefault(const std::string &type)
{
    const std::optional<ProfileTypeFacts> facts = FactsOfType(type);
    return facts && ShapeFullyChecked(facts->shape);
}

SteelSelectionRules RulesForTypes(const std::vector<TypeDesignations> &types)
{
    SteelSelectionRules rules;
    rules.admitUnchecked = std::any_of(types.begin(), types.end(),
                                       [](const TypeDesignations &t) { return !SearchedByDefault(t.type); });
    return rules;
}

bool Eligible(const RunResult &result, const SteelSelectionRules &rules)
{
    return result.PassesEveryCheck() && (result.further->complete || rules.admitUnchecked);
}

Selection SelectLightestSteel(const FormState &form, const std::vector<TypeDesignations> &types,
                              const ProfileLookup &catalog, const CandidateSeen &seen, const SteelSelectionRules &rules)
{
    Selection selection;
    std::vector<Candidate> ranked;
    FormState candidateForm = form;
    Candidate candidate;
    const auto lighter = [](const Candidate &a, const Candidate &b) {
        return a.result.finished->rafterProfile->p < b.result.finished->rafterProfile->p;
    };
    for (const TypeDesignations &type : types) {
        if (!TypeAdmitsSteel(type.type, form.steelGradeIndex)) {
            selection.typesOfOtherSteel.push_back(type.type);
            continue;
        }
        if (type.marks.empty())
            selection.typesWithoutRows.push_back(type.type);
        candidateForm.rafterType = type.type;
        for (const std::string &marka : type.marks) {
            candidateForm.rafterMark = marka;
            candidate.type = type.type;
            candidate.marka = marka;
            candidate.result = RunCollected(candidateForm, catalog);
            ++selection.candidatesRun;
            if (seen)
                seen(candidate);
            if (Eligible(candidate.result, rules) && candidate.result.finished->rafterProfile)
                Rank(ranked, std::move(candidate), lighter);
        }
    }
    Settle(selection, ranked);
    return selection;
}

bool WithinLimits(const TimberSize &size, const TimberLimits &limits)
{
    return size.thicknessMm >= limits.minThicknessMm
        && static_cast<long double>(size.widthMm) <= static_cast<long double>(limits.maxHeightToThickness) * size.thicknessMm;
}

Selection SelectTimberSize(const FormState &form, const std::vector<TimberSize> &sizes, const TimberLimits &limits,
                           const CandidateSeen &seen)
{
    Selection selection;
    FormState candidateForm = form;
    const ProfileLookup noCatalog; // a timber rafter with its timber lathing looks nothing up
    const auto area = [](const TimberSize &size) { return std::int64_t{size.thicknessMm} * size.widthMm; };
    // Smaller first; among equal areas the deeper.
    const auto smaller = [&area](const Candidate &a, const Candidate &b) {
        return area(a.size) < area(b.size) || (area(a.size) == area(b.size) && a.size.widthMm > b.size.widthMm);
    };
    std::vector<Candidate> ranked;
    Candidate candidate;
    for (const TimberSize &size : sizes) {
        if (!WithinLimits(size, limits))
            continue;
        candidateForm.woodWidth = std::to_string(size.thicknessMm);
        candidateForm.woodHeight = std::to_string(size.widthMm);
        candidate.size = size;
        candidate.result = RunCollected(candidateForm, noCatalog);
        ++selection.candidatesRun;
        if (seen)
            seen(candidate);
        if (candidate.result.PassesEveryCheck())
            Rank(ranked, std::move(candidate), smaller);
    }
    Settle(selection, ranked);
    return selection;
}

Selection SelectSection(const FormState &form, const SelectionSpace &space, const ProfileLookup &catalog,
                        const CandidateSeen &seen)
{
    if (form.woodenRafter)
        return SelectTimberSize(form, space.sizes, space.limits, seen);
    return SelectLightestSteel(form, space.types, catalog, seen, space.rules);
}

bool Admitted(const FormState &form, const SelectionSpace &space, const RunResult &result)
{
    return form.woodenRafter ? result.PassesEveryCheck() : Eligible(result, space.rules);
}

} // namespace tevrin
