#include "cli_result.h"

#include "case_run.h"
#include "json_writer.h"

#include "beam_diagrams.h"
#include "numbers.h"
#include "profile_catalog.h"

#include <array>
#include <exception>
#include <optional>
#include <string_view>

namespace tevrin::cli {

Readers ReadersOf(const InputCase &inputCase)
{
    const QString path = inputCase.catalogPath;
    const QChar separator = QChar::fromLatin1(inputCase.form.decimalSeparator);
    return {ProfileCatalog([path] { return path; }, separator), ProfileCatalog([path] { return path; }, separator)};
}

namespace {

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

} // namespace

void WriteTexts(JsonWriter &json, const char *name, const std::vector<std::string> &texts)
{
    json.Key(name).Open('[');
    for (const std::string &text : texts)
        json.String(text);
    json.Close(']');
}

namespace {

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

} // namespace

void WriteResult(JsonWriter &json, const CaseResult &result, std::optional<std::size_t> line)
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
    const auto shown = [&](std::string FormState::*mark, ProfileCatalog &reader, const std::string &type) {
        const ChoiceInput &choice = ChoiceInputOf(mark);
        if (IsNeeded(choice, form) && !inputCase.designationsGiven.count(choice.key))
            form.*mark = FirstMark(reader, type);
    };
    shown(&FormState::rafterMark, readers.rafter, form.rafterType);
    shown(&FormState::lathMark, readers.lathing, form.lathType);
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

} // namespace tevrin::cli
