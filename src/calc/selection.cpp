#include "selection.h"

#include "numbers.h"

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

Selection SelectLightest(const FormState &form, const std::vector<std::string> &marks, const ProfileLookup &catalog)
{
    Selection selection;
    selection.type = form.rafterType;
    FormState candidate = form;
    for (const std::string &marka : marks) {
        candidate.rafterMark = marka;
        const RunResult &result = selection.candidates.emplace_back(SelectionCandidate{marka, RunCollected(candidate, catalog)}).result;
        if (!result.PassesBothChecks() || !result.finished->rafterProfile)
            continue;
        const auto mass = [&selection](std::size_t index) {
            return selection.candidates[index].result.finished->rafterProfile->p;
        };
        const std::size_t index = selection.candidates.size() - 1;
        if (!selection.selected || mass(index) < mass(*selection.selected))
            selection.selected = index;
    }
    return selection;
}

} // namespace tevrin
