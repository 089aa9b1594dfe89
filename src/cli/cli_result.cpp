#include "cli_result.h"

#include "json_writer.h"

#include "beam_diagrams.h"
#include "number_format.h"
#include "numbers.h"
#include "profile_catalog.h"
#include "profile_types.h"
#include "timber_sizes_file.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string_view>
#include <type_traits>

namespace tevrin::cli {

namespace {

struct Readers {
    ProfileCatalog rafter;
    ProfileCatalog lathing;
};

Readers ReadersOf(const InputCase &inputCase)
{
    const QString path = inputCase.catalogPath;
    const QChar separator = QChar::fromLatin1(inputCase.form.decimalSeparator);
    return {ProfileCatalog([path] { return path; }, separator), ProfileCatalog([path] { return path; }, separator)};
}

// The designation the window shows for a type: its first one, or none when the list cannot be filled.
std::string FirstMark(ProfileCatalog &reader, const std::string &type)
{
    try {
        return reader.FirstMark(TypeKey(type)).toStdString();
    } catch (const std::exception &) {
        return {};
    }
}

std::string_view ColourName(ReportColour colour)
{
    switch (colour) {
    case ReportColour::Green:
        return "green";
    case ReportColour::Red:
        return "red";
    case ReportColour::Default:
        break;
    }
    return "default";
}

void WriteCheck(JsonWriter &json, const SectionCheck &c)
{
    json.Open('{');
    json.Key("moment").Number(c.moment);
    json.Key("sectionModulus").Number(c.sectionModulus);
    json.Key("inertia").Number(c.inertia);
    json.Key("stress").Number(c.stress);
    json.Key("resistance").Number(c.resistance);
    json.Key("resistanceKind").String(c.resistanceKind == RafterKind::Wood ? "wood" : "steel");
    json.Key("reserve").Number(c.reserve);
    json.Key("capacity").Number(c.capacity);
    json.Key("deflection").Number(c.deflection);
    json.Key("deflectionSpan").Number(c.deflectionSpan);
    json.Key("allowedDeflection").Number(c.allowedDeflection);
    json.Key("strengthOk").Bool(c.strengthOk);
    json.Key("deflectionOk").Bool(c.deflectionOk);
    json.Close('}');
}

template <typename Record, std::size_t N>
void WriteNumbers(JsonWriter &json, const Record &record,
                  const std::array<std::pair<std::string_view, float Record::*>, N> &members)
{
    for (const auto &[name, member] : members)
        json.Key(name).Number(record.*member);
}

void WriteLoads(JsonWriter &json, const RafterLoads &loads)
{
    static const std::array<std::pair<std::string_view, float RafterLoads::*>, 13> numbers{{
            {"cosSlope", &RafterLoads::cosSlope},
            {"snowCoefficient", &RafterLoads::snowCoefficient},
            {"snowAreaLoad", &RafterLoads::snowAreaLoad},
            {"rafterWeight", &RafterLoads::rafterWeight},
            {"lathWeight", &RafterLoads::lathWeight},
            {"coverLoad", &RafterLoads::coverLoad},
            {"snowLineLoad", &RafterLoads::snowLineLoad},
            {"qNorm", &RafterLoads::qNorm},
            {"rafterWeightDesign", &RafterLoads::rafterWeightDesign},
            {"lathWeightDesign", &RafterLoads::lathWeightDesign},
            {"coverLoadDesign", &RafterLoads::coverLoadDesign},
            {"snowLineLoadDesign", &RafterLoads::snowLineLoadDesign},
            {"qDesign", &RafterLoads::qDesign},
    }};
    json.Open('{');
    json.Key("givenLoads").Bool(loads.givenLoads);
    WriteNumbers(json, loads, numbers);
    json.Close('}');
}

void WriteStatics(JsonWriter &json, const RafterStatics &statics)
{
    static const std::array<std::pair<std::string_view, float RafterStatics::*>, 6> numbers{{
            {"cosSlope", &RafterStatics::cosSlope},
            {"lengthA", &RafterStatics::lengthA},
            {"lengthB", &RafterStatics::lengthB},
            {"qPerpNorm", &RafterStatics::qPerpNorm},
            {"qPerpDesign", &RafterStatics::qPerpDesign},
            {"supportMoment", &RafterStatics::supportMoment},
    }};
    json.Open('{');
    WriteNumbers(json, statics, numbers);
    json.Close('}');
}

// The diagrams' values: sagging moments and shears as drawn, reactions under the support model.
void WriteDiagrams(JsonWriter &json, const BeamDiagrams &beam)
{
    json.Open('{');
    json.Key("supportMoment").Number(StoreFloat(0 - static_cast<long double>(beam.supportMoment)));
    json.Key("spanMaxima").Open('[');
    for (const SpanForces &span : beam.spans) {
        json.Open('{');
        json.Key("moment").Number(span.maxMoment);
        json.Key("x").Number(span.maxMomentAt);
        json.Close('}');
    }
    json.Close(']');
    json.Key("shears").Open('[');
    for (const SpanForces &span : beam.spans)
        json.Number(span.shearAtStart).Number(StoreFloat(ShearAt(span, beam.load, span.length)));
    json.Close(']');
    json.Key("reactions").Open('[');
    for (const SupportReaction &reaction : beam.reactions) {
        json.Open('{');
        json.Key("perpendicular").Number(reaction.perpendicular);
        json.Key("vertical").Number(reaction.vertical);
        json.Key("horizontal").Number(reaction.horizontal);
        json.Close('}');
    }
    json.Close(']');
    json.Key("axialForce").Open('[');
    for (const float force : beam.axialForce)
        json.Number(force);
    json.Close(']');
    json.Close('}');
}

void WriteUtilisation(JsonWriter &json, double utilisation, bool ok)
{
    json.Key("utilisation").Number(utilisation);
    json.Key("ok").Bool(ok);
}

// The checks beyond the verdict that were made; stresses in MPa.
void WriteExtraChecks(JsonWriter &json, const FurtherChecks &further)
{
    json.Open('{');
    if (const std::optional<ShearCheck> &shear = further.shear) {
        json.Key("shear").Open('{');
        json.Key("force").Number(shear->shear);
        json.Key("stress").Number(shear->stress);
        json.Key("resistance").Number(shear->resistance);
        WriteUtilisation(json, shear->Utilisation(), shear->Ok());
        json.Close('}');
    }
    for (const LocalStabilityCheck &plate : further.localStability) {
        json.Key(plate.part == PlatePart::Flange ? "flangeStability" : "webStability").Open('{');
        json.Key("width").Number(plate.widthMm);
        json.Key("thickness").Number(plate.thicknessMm);
        json.Key("slenderness").Number(plate.slenderness);
        json.Key("limit").Number(plate.limit);
        WriteUtilisation(json, plate.Utilisation(), plate.Ok());
        json.Close('}');
    }
    json.Close('}');
}

void WriteTexts(JsonWriter &json, const char *name, const std::vector<std::string> &texts)
{
    json.Key(name).Open('[');
    for (const std::string &text : texts)
        json.String(text);
    json.Close(']');
}

void WriteInput(JsonWriter &json, const char *name, const std::string &control, const std::string &message)
{
    json.Key(name).Open('{');
    json.Key("control").String(control);
    json.Key("message").String(message);
    json.Close('}');
}

void WriteLine(JsonWriter &json, std::optional<std::size_t> line)
{
    if (line)
        json.Key("line").Number(*line);
}

void WriteResult(JsonWriter &json, const CaseResult &result, std::optional<std::size_t> line = std::nullopt)
{
    json.Open('{');
    WriteLine(json, line);
    json.Key("outcome").String(result.run ? "report" : result.empty ? "empty" : result.invalid ? "invalid" : "error");
    if (result.empty)
        WriteInput(json, "empty", result.empty->control, result.empty->message);
    if (result.invalid)
        WriteInput(json, "invalid", result.invalid->control, result.invalid->message);
    json.Key("messages").Open('[');
    for (const std::string &message : result.messages)
        json.String(message);
    json.Close(']');
    if (result.error)
        json.Key("error").String(*result.error);
    if (result.run) {
        json.Key("report").Open('[');
        for (const ReportLine &line : result.report) {
            json.Open('{');
            json.Key("text").String(line.text);
            json.Key("bold").Bool(line.bold);
            json.Key("color").String(ColourName(line.colour));
            json.Close('}');
        }
        json.Close(']');
        json.Key("check");
        WriteCheck(json, result.run->check);
        json.Key("loads");
        WriteLoads(json, result.run->loads);
        json.Key("statics");
        WriteStatics(json, result.run->statics);
        // A load near the float range can overflow a reaction that the run never forms: then no diagrams.
        std::optional<BeamDiagrams> beam;
        try {
            beam = ComputeBeamDiagrams(result.run->statics);
        } catch (const Error &) {
        }
        if (beam) {
            json.Key("diagrams");
            WriteDiagrams(json, *beam);
        }
        json.Key("extraChecks");
        WriteExtraChecks(json, *result.further);
        WriteTexts(json, "notChecked", result.further->notChecked);
    }
    if (result.note)
        json.Key("note").String(result.note->toStdString());
    if (result.noteError)
        json.Key("noteError").String(*result.noteError);
    json.Close('}');
}

// The form the window would hold: the designations it shows for the types, unless given.
FormState FormOf(const InputCase &inputCase, Readers &readers)
{
    FormState form = inputCase.form;
    // The window's designations, looked up only for the sides that read them.
    const bool steelRafter = !form.woodenRafter;
    const bool steelLathing = steelRafter && !form.givenLoads && !form.woodenLathing;
    if (steelRafter)
        form.rafterMark = inputCase.rafterMark ? *inputCase.rafterMark : FirstMark(readers.rafter, form.rafterType);
    if (steelLathing)
        form.lathMark = inputCase.lathMark ? *inputCase.lathMark : FirstMark(readers.lathing, form.lathType);
    return form;
}

CaseResult CaseResultOf(RunResult run, char separator)
{
    CaseResult result;
    result.empty = std::move(run.empty);
    result.invalid = std::move(run.invalid);
    result.messages = std::move(run.messages);
    if (run.error)
        result.error = ErrorBoxText(*run.error);
    result.run = std::move(run.finished);
    result.further = std::move(run.further);
    if (result.run) {
        RecordingReportView view;
        WriteCalculationReport(result.run->check, view, separator);
        result.report = std::move(view.lines);
    }
    return result;
}

} // namespace

CaseResult RunCase(const InputCase &inputCase)
{
    const CatalogSnapshot oneState;
    Readers readers = ReadersOf(inputCase);
    const FormState form = FormOf(inputCase, readers);
    return CaseResultOf(RunCollected(form, LookupOver(readers.rafter, readers.lathing)), form.decimalSeparator);
}

int ExitStatus(const CaseResult &result)
{
    if (!result.run || result.noteError)
        return 2;
    return result.run->check.strengthOk && result.run->check.deflectionOk ? 0 : 1;
}

std::string ResultJson(const CaseResult &result, std::optional<std::size_t> line)
{
    JsonWriter json;
    WriteResult(json, result, line);
    return std::move(json).Text();
}

std::string ErrorJson(const std::string &error, std::optional<std::size_t> line)
{
    JsonWriter json;
    json.Open('{');
    WriteLine(json, line);
    json.Key("outcome").String("error");
    json.Key("messages").Open('[').Close(']');
    json.Key("error").String(error);
    json.Close('}');
    return std::move(json).Text();
}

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
    std::vector<TimberSize> sizes;
    std::vector<TypeDesignations> types;
    std::size_t expected = 0;
    if (cli.timber) {
        sizes = ReadTimberSizes(request.timberSizesPath);
        expected = sizes.size();
    } else {
        // «все типы» leaves out the types whose governing checks are not made.
        for (const char *type : kProfileTypeNames) {
            if (request.allTypes ? !SearchedByDefault(type) : form.rafterType != type)
                continue;
            TypeDesignations &entry = types.emplace_back(TypeDesignations{type, {}});
            for (const QString &mark : readers.rafter.ListMarks(TypeKey(type)))
                entry.marks.push_back(mark.toStdString());
            expected += entry.marks.size();
        }
    }
    const auto result = [&form](RunResult run) { return CaseResultOf(std::move(run), form.decimalSeparator); };
    // A type asked for by name is searched with whatever the program cannot check said beside it.
    SteelSelectionRules rules;
    rules.admitUnchecked = !request.allTypes;
    const auto passes = [&](const RunResult &run) { return cli.timber ? run.PassesEveryCheck() : Eligible(run, rules); };
    // The entries go into one buffer of about their size, not one that grows and moves them.
    const std::size_t kCandidateJsonBytes = 3072;
    JsonWriter candidates(request.candidatesJson ? expected * kCandidateJsonBytes + 4096 : 0);
    // One candidate's entry: what it is, whether it passes, its whole result.
    const auto write = [&](const RunResult &run, const auto &writeWhat) {
        const CaseResult each = result(run);
        candidates.Open('{');
        writeWhat();
        candidates.Key("passes").Bool(passes(run));
        candidates.Key("result");
        WriteResult(candidates, each);
        candidates.Close('}');
    };
    if (cli.timber) {
        TimberCandidateSeen seen;
        if (request.candidatesJson)
            seen = [&](const TimberCandidate &candidate) {
                write(candidate.result, [&] {
                    WriteSize(candidates, candidate.size);
                    candidates.Key("area").Number(candidate.size.thicknessMm * double(candidate.size.widthMm) / 100);
                });
            };
        TimberSelection selection = SelectTimberSize(form, sizes, request.timberLimits, seen);
        cli.candidatesRun = selection.candidatesRun;
        if (selection.selected)
            cli.selected = CliCandidate{{}, {}, selection.selected->size, result(std::move(selection.selected->result))};
        for (TimberCandidate &next : selection.runnersUp)
            cli.runnersUp.push_back(CliCandidate{{}, {}, next.size, result(std::move(next.result))});
    } else {
        SteelCandidateSeen seen;
        if (request.candidatesJson)
            seen = [&](const SteelCandidate &candidate) {
                write(candidate.result, [&] {
                    if (request.allTypes)
                        candidates.Key("type").String(candidate.type);
                    candidates.Key("marka").String(candidate.marka);
                    candidates.Key("p");
                    if (candidate.result.finished && candidate.result.finished->rafterProfile)
                        candidates.Number(candidate.result.finished->rafterProfile->p);
                    else
                        candidates.Null();
                });
            };
        SteelSelection selection =
            SelectLightestSteel(form, types, LookupOver(readers.rafter, readers.lathing), seen, rules);
        cli.candidatesRun = selection.candidatesRun;
        cli.typesWithoutRows = std::move(selection.typesWithoutRows);
        cli.typesOfOtherSteel = std::move(selection.typesOfOtherSteel);
        const auto candidate = [&result](SteelCandidate &steel) {
            return CliCandidate{std::move(steel.type), std::move(steel.marka), {}, result(std::move(steel.result))};
        };
        if (selection.selected)
            cli.selected = candidate(*selection.selected);
        for (SteelCandidate &next : selection.runnersUp)
            cli.runnersUp.push_back(candidate(next));
    }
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
    RunResult run;
    run.finished = result.run;
    run.further = result.further;
    return tevrin::UtilisationsOf(run);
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
