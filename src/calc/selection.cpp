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
                                   const ProfileLookup &catalog)
{
    SteelSelection selection;
    FormState candidate = form;
    const auto mass = [&selection](std::size_t index) {
        return selection.candidates[index].result.finished->rafterProfile->p;
    };
    for (const TypeDesignations &type : types) {
        if (type.marks.empty())
            selection.typesWithoutRows.push_back(type.type);
        candidate.rafterType = type.type;
        for (const std::string &marka : type.marks) {
            candidate.rafterMark = marka;
            selection.candidates.push_back({type.type, marka, RunCollected(candidate, catalog)});
            const RunResult &result = selection.candidates.back().result;
            if (!result.PassesBothChecks() || !result.finished->rafterProfile)
                continue;
            const std::size_t index = selection.candidates.size() - 1;
            if (!selection.selected || mass(index) < mass(*selection.selected))
                selection.selected = index;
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
                                 const TimberLimits &limits)
{
    TimberSelection selection;
    FormState candidate = form;
    const ProfileLookup noCatalog; // a timber rafter with its timber lathing looks nothing up
    const auto area = [&selection](std::size_t index) {
        const TimberSize &size = selection.candidates[index].size;
        return std::int64_t{size.thicknessMm} * size.widthMm;
    };
    for (const TimberSize &size : sizes) {
        if (!WithinLimits(size, limits))
            continue;
        candidate.woodWidth = std::to_string(size.thicknessMm);
        candidate.woodHeight = std::to_string(size.widthMm);
        selection.candidates.push_back({size, RunCollected(candidate, noCatalog)});
        if (!selection.candidates.back().result.PassesBothChecks())
            continue;
        const std::size_t index = selection.candidates.size() - 1;
        if (!selection.selected || area(index) < area(*selection.selected)
            || (area(index) == area(*selection.selected)
                && size.widthMm > selection.candidates[*selection.selected].size.widthMm))
            selection.selected = index;
    }
    return selection;
}

} // namespace tevrin
