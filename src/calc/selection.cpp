#include "selection.h"

#include "numbers.h"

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
        else
            result.finished = std::move(std::get<FinishedRun>(outcome));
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

SteelSelection SelectLightestSteel(const FormState &form, const std::vector<TypeDesignations> &types,
                                   const ProfileLookup &catalog, const SteelCandidateSeen &seen)
{
    SteelSelection selection;
    FormState candidateForm = form;
    SteelCandidate candidate;
    for (const TypeDesignations &type : types) {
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
            const RunResult &result = candidate.result;
            if (!result.PassesBothChecks() || !result.finished->rafterProfile)
                continue;
            const auto mass = [](const SteelCandidate &c) { return c.result.finished->rafterProfile->p; };
            if (!selection.selected || mass(candidate) < mass(*selection.selected))
                selection.selected = std::move(candidate);
        }
    }
    return selection;
}

bool WithinLimits(const TimberSize &size, const TimberLimits &limits)
{
    return size.thicknessMm >= limits.minThicknessMm
        && static_cast<long double>(size.widthMm) <= static_cast<long double>(limits.maxHeightToThickness) * size.thicknessMm;
}

TimberSelection SelectTimberSize(const FormState &form, const std::vector<TimberSize> &sizes,
                                 const TimberLimits &limits, const TimberCandidateSeen &seen)
{
    TimberSelection selection;
    FormState candidateForm = form;
    const ProfileLookup noCatalog; // a timber rafter with its timber lathing looks nothing up
    const auto area = [](const TimberSize &size) { return std::int64_t{size.thicknessMm} * size.widthMm; };
    TimberCandidate candidate;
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
        if (!candidate.result.PassesBothChecks())
            continue;
        const TimberSize *chosen = selection.selected ? &selection.selected->size : nullptr;
        if (!chosen || area(size) < area(*chosen) || (area(size) == area(*chosen) && size.widthMm > chosen->widthMm))
            selection.selected = std::move(candidate);
    }
    return selection;
}

} // namespace tevrin
