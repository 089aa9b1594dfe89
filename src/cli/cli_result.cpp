#include "cli_result.h"

#include "calculation_note.h"
#include "numbers.h"
#include "profile_catalog.h"
#include "tevrin_version.h"

#include <charconv>
#include <exception>

namespace tevrin::cli {

namespace {

struct Readers {
    ProfileCatalog rafter;
    ProfileCatalog lathing;
};

Readers ReadersOf(const CliCase &cliCase)
{
    const QString path = cliCase.catalogPath;
    const QChar separator = QChar::fromLatin1(cliCase.form.decimalSeparator);
    return {ProfileCatalog([path] { return path; }, separator), ProfileCatalog([path] { return path; }, separator)};
}

// The designation the window shows for a type: its first one, or none when the list cannot be filled.
std::string FirstMark(ProfileCatalog &reader, const std::string &type)
{
    try {
        return reader.FirstMark(QString::fromStdString(type)).toStdString();
    } catch (const std::exception &) {
        return {};
    }
}

template <typename T>
std::string Number(T value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Bool(bool value) { return value ? "true" : "false"; }

const char *ColourName(ReportColour colour)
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

std::string Join(const std::vector<std::string> &items)
{
    std::string joined;
    for (const std::string &item : items)
        joined += (joined.empty() ? "" : ", ") + item;
    return joined;
}

std::string JsonArray(const std::vector<std::string> &items) { return "[" + Join(items) + "]"; }

// Members in the order given; each value is already JSON text.
using Members = std::vector<std::pair<const char *, std::string>>;

std::string JsonObject(const Members &members)
{
    std::vector<std::string> items;
    for (const auto &[name, value] : members)
        items.push_back("\"" + std::string(name) + "\": " + value);
    return "{" + Join(items) + "}";
}

std::string CheckJson(const SectionCheck &c)
{
    return JsonObject({
        {"moment", Number(c.moment)},
        {"sectionModulus", Number(c.sectionModulus)},
        {"inertia", Number(c.inertia)},
        {"stress", Number(c.stress)},
        {"resistance", Number(c.resistance)},
        {"resistanceKind", c.resistanceKind == RafterKind::Wood ? "\"wood\"" : "\"steel\""},
        {"reserve", Number(c.reserve)},
        {"capacity", Number(c.capacity)},
        {"deflection", Number(c.deflection)},
        {"deflectionSpan", Number(c.deflectionSpan)},
        {"allowedDeflection", Number(c.allowedDeflection)},
        {"strengthOk", Bool(c.strengthOk)},
        {"deflectionOk", Bool(c.deflectionOk)},
    });
}

std::string LoadsJson(const RafterLoads &l)
{
    return JsonObject({
        {"givenLoads", Bool(l.givenLoads)},
        {"cosSlope", Number(l.cosSlope)},
        {"snowCoefficient", Number(l.snowCoefficient)},
        {"snowAreaLoad", Number(l.snowAreaLoad)},
        {"rafterWeight", Number(l.rafterWeight)},
        {"lathWeight", Number(l.lathWeight)},
        {"coverLoad", Number(l.coverLoad)},
        {"snowLineLoad", Number(l.snowLineLoad)},
        {"qNorm", Number(l.qNorm)},
        {"rafterWeightDesign", Number(l.rafterWeightDesign)},
        {"lathWeightDesign", Number(l.lathWeightDesign)},
        {"coverLoadDesign", Number(l.coverLoadDesign)},
        {"snowLineLoadDesign", Number(l.snowLineLoadDesign)},
        {"qDesign", Number(l.qDesign)},
    });
}

std::string StaticsJson(const RafterStatics &s)
{
    return JsonObject({
        {"cosSlope", Number(s.cosSlope)},
        {"lengthA", Number(s.lengthA)},
        {"lengthB", Number(s.lengthB)},
        {"qPerpNorm", Number(s.qPerpNorm)},
        {"qPerpDesign", Number(s.qPerpDesign)},
        {"supportMoment", Number(s.supportMoment)},
    });
}

// The form the window would hold: the designations it shows for the types, unless given.
FormState FormOf(const CliCase &cliCase, Readers &readers)
{
    FormState form = cliCase.form;
    // The window's designations, looked up only for the sides that read them.
    const bool steelRafter = !form.woodenRafter;
    const bool steelLathing = steelRafter && !form.givenLoads && !form.woodenLathing;
    if (steelRafter)
        form.rafterMark = cliCase.rafterMark ? *cliCase.rafterMark : FirstMark(readers.rafter, form.rafterType);
    if (steelLathing)
        form.lathMark = cliCase.lathMark ? *cliCase.lathMark : FirstMark(readers.lathing, form.lathType);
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
    if (result.run) {
        RecordingReportView view;
        WriteCalculationReport(result.run->check, view, separator);
        result.report = view.lines;
    }
    return result;
}

} // namespace

CaseResult RunCase(const CliCase &cliCase)
{
    Readers readers = ReadersOf(cliCase);
    const FormState form = FormOf(cliCase, readers);
    CaseResult result = CaseResultOf(RunCollected(form, LookupOver(readers.rafter, readers.lathing)),
                                     form.decimalSeparator);
    WriteNote(cliCase, result);
    return result;
}

void WriteNote(const CliCase &cliCase, CaseResult &result)
{
    if (!cliCase.notePath || !result.run)
        return;
    const NoteHeader header{QStringLiteral(TEVRIN_TITLE), QDateTime::currentDateTime(), cliCase.catalogPath};
    try {
        WriteCalculationNote(*cliCase.notePath, *NoteFormatOf(*cliCase.notePath), *result.run, header);
        result.note = cliCase.notePath;
    } catch (const std::exception &e) {
        result.noteError = ErrorText(e);
    }
}

int ExitStatus(const CaseResult &result)
{
    if (!result.run || result.noteError)
        return 2;
    return result.run->check.strengthOk && result.run->check.deflectionOk ? 0 : 1;
}

std::string JsonString(const std::string &text)
{
    std::string quoted = "\"";
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            quoted += '\\';
            quoted += ch;
        } else if (byte < 0x20) {
            static const char hex[] = "0123456789abcdef";
            quoted += "\\u00";
            quoted += hex[byte >> 4];
            quoted += hex[byte & 0xf];
        } else {
            quoted += ch;
        }
    }
    return quoted + "\"";
}

std::string ResultJson(const CaseResult &result)
{
    const char *outcome = result.run ? "report" : result.empty ? "empty" : result.invalid ? "invalid" : "error";
    Members members{{"outcome", JsonString(outcome)}};
    const auto inputJson = [](const std::string &control, const std::string &message) {
        return JsonObject({{"control", JsonString(control)}, {"message", JsonString(message)}});
    };
    if (result.empty)
        members.emplace_back("empty", inputJson(result.empty->control, result.empty->message));
    if (result.invalid)
        members.emplace_back("invalid", inputJson(result.invalid->control, result.invalid->message));
    std::vector<std::string> messages;
    for (const std::string &message : result.messages)
        messages.push_back(JsonString(message));
    members.emplace_back("messages", JsonArray(messages));
    if (result.error)
        members.emplace_back("error", JsonString(*result.error));
    if (result.run) {
        std::vector<std::string> lines;
        for (const ReportLine &line : result.report)
            lines.push_back(JsonObject({{"text", JsonString(line.text)},
                                        {"bold", Bool(line.bold)},
                                        {"color", JsonString(ColourName(line.colour))}}));
        members.emplace_back("report", JsonArray(lines));
        members.emplace_back("check", CheckJson(result.run->check));
        members.emplace_back("loads", LoadsJson(result.run->loads));
        members.emplace_back("statics", StaticsJson(result.run->statics));
    }
    if (result.note)
        members.emplace_back("note", JsonString(result.note->toStdString()));
    if (result.noteError)
        members.emplace_back("noteError", JsonString(*result.noteError));
    return JsonObject(members);
}

std::string ErrorJson(const std::string &error)
{
    return JsonObject({{"outcome", JsonString("error")}, {"messages", "[]"}, {"error", JsonString(error)}});
}

CliSelection SelectForCase(const CliCase &cliCase)
{
    Readers readers = ReadersOf(cliCase);
    FormState form = FormOf(cliCase, readers);
    std::vector<std::string> marks;
    for (const QString &mark : readers.rafter.ListMarks(QString::fromStdString(form.rafterType)))
        marks.push_back(mark.toStdString());
    Selection selection = SelectLightest(form, marks, LookupOver(readers.rafter, readers.lathing));
    CliSelection cli{selection.type, {}, selection.selected};
    for (SelectionCandidate &candidate : selection.candidates)
        cli.candidates.emplace_back(candidate.marka, CaseResultOf(std::move(candidate.result), form.decimalSeparator));
    if (cli.selected)
        WriteNote(cliCase, cli.candidates[*cli.selected].second);
    return cli;
}

std::string SelectionJson(const CliSelection &selection)
{
    std::vector<std::string> candidates;
    for (const auto &[mark, result] : selection.candidates) {
        const bool looked = result.run && result.run->rafterProfile;
        candidates.push_back(JsonObject({{"marka", JsonString(mark)},
                                         {"p", looked ? Number(result.run->rafterProfile->p) : "null"},
                                         {"passes", Bool(ExitStatus(result) == 0)},
                                         {"result", ResultJson(result)}}));
    }
    const std::string selected
            = selection.selected ? JsonString(selection.candidates[*selection.selected].first) : "null";
    return JsonObject({{"type", JsonString(selection.type)},
                       {"selected", selected},
                       {"candidates", JsonArray(candidates)}});
}

} // namespace tevrin::cli
