// tevrin-cli --select: the search over the form's type or every type, or over
// the standard timber sizes, and what it found in JSON and in words.
#include "cli_result.h"

#include "case_run.h"
#include "json_writer.h"
#include "number_format.h"
#include "profile_catalog.h"
#include "profile_types.h"
#include "timber_sizes_file.h"

#include <array>
#include <optional>
#include <string>

namespace tevrin::cli {

namespace {

void WriteSize(JsonWriter &json, const TimberSize &size)
{
    json.Key("width").String(std::to_string(size.thicknessMm));
    json.Key("height").String(std::to_string(size.widthMm));
}

} // namespace

CliSelection SelectForCase(const InputCase &inputCase, const SelectionRequest &request)
{
    const CatalogSnapshot oneState;
    Readers readers = ReadersOf(inputCase);
    const FormState form = FormOf(inputCase, readers);
    CliSelection cli;
    cli.timber = form.woodenRafter;
    cli.allTypes = request.allTypes;
    cli.type = form.rafterType;
    cli.timberLimits = request.timberLimits;
    SelectionSpace space;
    std::size_t expected = 0;
    if (cli.timber) {
        space.sizes = ReadTimberSizes(request.timberSizesPath);
        space.limits = request.timberLimits;
        expected = space.sizes.size();
    } else {
        // «все типы» leaves out the types whose governing checks are not made.
        for (const char *type : kProfileTypeNames) {
            if (request.allTypes ? !SearchedByDefault(type) : form.rafterType != type)
                continue;
            TypeDesignations &entry = space.types.emplace_back(TypeDesignations{type, {}});
            for (const QString &mark : readers.rafter.ListMarks(TypeKey(type)))
                entry.marks.push_back(mark.toStdString());
            expected += entry.marks.size();
        }
        // A type asked for by name is searched with whatever the program cannot check said beside it.
        space.rules.admitUnchecked = !request.allTypes;
    }
    const auto result = [&form](RunResult run) { return CaseResultOf(std::move(run), form.decimalSeparator); };
    // The entries go into one buffer of about their size, not one that grows and moves them.
    const std::size_t kCandidateJsonBytes = 3072;
    JsonWriter candidates(request.candidatesJson ? expected * kCandidateJsonBytes + 4096 : 0);
    // One candidate's entry: what it is, whether it passes, its whole result.
    CandidateSeen seen;
    if (request.candidatesJson)
        seen = [&](const Candidate &candidate) {
            candidates.Open('{');
            if (cli.timber) {
                WriteSize(candidates, candidate.size);
                candidates.Key("area").Number(candidate.size.thicknessMm * double(candidate.size.widthMm) / 100);
            } else {
                if (request.allTypes)
                    candidates.Key("type").String(candidate.type);
                candidates.Key("marka").String(candidate.marka);
                candidates.Key("p");
                if (candidate.result.finished && candidate.result.finished->rafterProfile)
                    candidates.Number(candidate.result.finished->rafterProfile->p);
                else
                    candidates.Null();
            }
            candidates.Key("passes").Bool(Admitted(form, space, candidate.result));
            candidates.Key("result");
            WriteResult(candidates, result(candidate.result));
            candidates.Close('}');
        };
    Selection selection = SelectSection(form, space, LookupOver(readers.rafter, readers.lathing), seen);
    cli.candidatesRun = selection.candidatesRun;
    cli.typesWithoutRows = std::move(selection.typesWithoutRows);
    cli.typesOfOtherSteel = std::move(selection.typesOfOtherSteel);
    const auto candidate = [&result](Candidate &chosen) {
        return CliCandidate{std::move(chosen.type), std::move(chosen.marka), chosen.size, result(std::move(chosen.result))};
    };
    if (selection.selected)
        cli.selected = candidate(*selection.selected);
    for (Candidate &next : selection.runnersUp)
        cli.runnersUp.push_back(candidate(next));
    cli.candidatesJson = std::move(candidates).Text();
    return cli;
}

namespace {

void WriteUtilisations(JsonWriter &json, const Utilisations &u)
{
    json.Key("utilisations").Open('{');
    json.Key("strength").Number(u.strength);
    json.Key("deflection").Number(u.deflection);
    const std::array<std::pair<const char *, const std::optional<double> *>, 3> further{{
            {"shear", &u.shear}, {"flangeStability", &u.flange}, {"webStability", &u.web}}};
    for (const auto &[name, value] : further)
        if (*value)
            json.Key(name).Number(**value);
    json.Close('}');
}

Utilisations UtilisationsOf(const CaseResult &result)
{
    return tevrin::UtilisationsOf(*result.run, *result.further);
}

void WriteCandidate(JsonWriter &json, const CliSelection &selection, const CliCandidate &candidate)
{
    json.Open('{');
    if (selection.timber) {
        WriteSize(json, candidate.size);
    } else {
        if (selection.allTypes)
            json.Key("type").String(candidate.type);
        json.Key("marka").String(candidate.marka);
    }
    WriteUtilisations(json, UtilisationsOf(candidate.result));
    json.Close('}');
}

void WriteTypes(JsonWriter &json, const char *name, const std::vector<std::string> &types)
{
    if (!types.empty())
        WriteTexts(json, name, types);
}

} // namespace

std::string SelectionJson(const CliSelection &selection)
{
    JsonWriter json(selection.candidatesJson.size() + 4096);
    json.Open('{');
    const CliCandidate *selected = selection.selected ? &*selection.selected : nullptr;
    if (selection.timber) {
        json.Key("selected");
        if (selected) {
            json.Open('{');
            WriteSize(json, selected->size);
            json.Close('}');
        } else {
            json.Null();
        }
        json.Key("limits").Open('{');
        json.Key("minThickness").Number(selection.timberLimits.minThicknessMm);
        json.Key("maxHeightToThickness").Number(selection.timberLimits.maxHeightToThickness);
        json.Close('}');
    } else {
        json.Key("type");
        if (!selection.allTypes)
            json.String(selection.type);
        else if (selected)
            json.String(selected->type);
        else
            json.Null();
        json.Key("selected");
        if (selected)
            json.String(selected->marka);
        else
            json.Null();
    }
    if (selected) {
        WriteUtilisations(json, UtilisationsOf(selected->result));
        WriteTexts(json, "notChecked", selected->result.further->notChecked);
        json.Key("runnersUp").Open('[');
        for (const CliCandidate &next : selection.runnersUp)
            WriteCandidate(json, selection, next);
        json.Close(']');
    }
    // The chosen run's note is written after the candidates' entries, so it is told here.
    if (selected && selected->result.note)
        json.Key("note").String(selected->result.note->toStdString());
    if (selected && selected->result.noteError)
        json.Key("noteError").String(*selected->result.noteError);
    json.Key("candidates").Open('[').Values(selection.candidatesJson).Close(']');
    WriteTypes(json, "typesWithoutRows", selection.typesWithoutRows);
    WriteTypes(json, "typesOfOtherSteel", selection.typesOfOtherSteel);
    json.Close('}');
    return std::move(json).Text();
}

namespace {

// "σ/R 0,812; f/fu 0,654; ..." with the candidate's own decimal separator.
std::string UtilisationWords(const Utilisations &u, bool timber, char separator)
{
    const auto figure = [separator](double value) { return FormatReportNumber(value, 3, separator); };
    std::string words = "σ/R " + figure(u.strength) + "; f/fu " + figure(u.deflection);
    if (u.shear)
        words += (timber ? "; τ/Rск " : "; τ/Rs ") + figure(*u.shear);
    if (u.flange)
        words += "; пояс λ/λu " + figure(*u.flange);
    if (u.web)
        words += "; стенка λ/λu " + figure(*u.web);
    return words;
}

std::string CandidateLine(const CliSelection &selection, const CliCandidate &candidate, char separator)
{
    const FinishedRun &run = *candidate.result.run;
    std::string name;
    if (selection.timber)
        name = std::to_string(candidate.size.thicknessMm) + " x " + std::to_string(candidate.size.widthMm) + " мм";
    else
        name = (selection.allTypes ? candidate.type + ", " : std::string()) + candidate.marka + ", масса 1 м "
            + FormatReportNumber(run.rafterProfile->p, 2, separator) + " кг";
    return "  " + name + ": " + UtilisationWords(UtilisationsOf(candidate.result), selection.timber, separator) + '\n';
}

std::string NoChoice(const CliSelection &selection)
{
    if (selection.timber)
        return "Ни одно стандартное сечение в пределах ограничений не проходит все проверки.\n";
    if (selection.allTypes)
        return "Ни один профиль ни одного типа не проходит все проверки.\n";
    if (!selection.typesOfOtherSteel.empty())
        return "Сортамент «" + selection.type + "» составлен для других сталей: профили не проверялись.\n";
    if (!selection.typesWithoutRows.empty())
        return "В каталоге нет ни одного профиля «" + selection.type + "».\n";
    return "Ни один профиль «" + selection.type + "» не проходит все проверки.\n";
}

} // namespace

std::string SelectionSummary(const CliSelection &selection)
{
    const std::optional<CliCandidate> &chosen = selection.selected;
    if (!chosen)
        return NoChoice(selection);
    const char separator = chosen->result.run->form.decimalSeparator;
    std::string text;
    if (selection.timber)
        text = "Подобрано наименьшее сечение, проходящее все проверки: " + std::to_string(chosen->size.thicknessMm)
            + " x " + std::to_string(chosen->size.widthMm) + " мм.\n";
    else
        text = "Подобран легчайший профиль, проходящий все проверки: "
            + (selection.allTypes ? chosen->type + ", " : std::string()) + chosen->marka + ".\n";
    text += "Проверено вариантов: " + std::to_string(selection.candidatesRun) + ".\n";
    text += "Коэффициенты использования (выбранный, затем следующие):\n";
    text += CandidateLine(selection, *chosen, separator);
    for (const CliCandidate &next : selection.runnersUp)
        text += CandidateLine(selection, next, separator);
    if (selection.allTypes) {
        text += "Не входят в «все типы»: программа не выполняет определяющих их проверок "
                "(назовите тип в --rafter-type, чтобы подобрать из него):\n";
        for (const char *type : kProfileTypeNames)
            if (!SearchedByDefault(type))
                text += std::string("  ") + type + '\n';
    }
    if (selection.allTypes && !selection.typesOfOtherSteel.empty()) {
        text += "Не проверялись типы, сортамент которых составлен для других сталей:\n";
        for (const std::string &type : selection.typesOfOtherSteel)
            text += "  " + type + '\n';
    }
    text += "Не проверено для выбранного:\n";
    for (const std::string &missing : chosen->result.further->notChecked)
        text += "  - " + missing + '\n';
    return text;
}

} // namespace tevrin::cli
