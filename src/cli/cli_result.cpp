#include "cli_result.h"

#include "numbers.h"
#include "profile_catalog.h"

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

std::string CheckJson(const SectionCheck &c)
{
    return "{\"moment\": " + Number(c.moment) + ", \"sectionModulus\": " + Number(c.sectionModulus)
        + ", \"inertia\": " + Number(c.inertia) + ", \"stress\": " + Number(c.stress)
        + ", \"resistance\": " + Number(c.resistance) + ", \"resistanceKind\": "
        + (c.resistanceKind == RafterKind::Wood ? "\"wood\"" : "\"steel\"") + ", \"reserve\": " + Number(c.reserve)
        + ", \"capacity\": " + Number(c.capacity) + ", \"deflection\": " + Number(c.deflection)
        + ", \"deflectionSpan\": " + Number(c.deflectionSpan) + ", \"allowedDeflection\": "
        + Number(c.allowedDeflection) + ", \"strengthOk\": " + Bool(c.strengthOk)
        + ", \"deflectionOk\": " + Bool(c.deflectionOk) + "}";
}

std::string Join(const std::vector<std::string> &items)
{
    std::string joined;
    for (const std::string &item : items)
        joined += (joined.empty() ? "" : ", ") + item;
    return "[" + joined + "]";
}

} // namespace

CaseResult RunCase(const CliCase &cliCase)
{
    CaseResult result;
    Readers readers = ReadersOf(cliCase);
    FormState form = cliCase.form;
    // The window's designations, looked up only for the sides that read them.
    const bool steelRafter = !form.woodenRafter;
    const bool steelLathing = steelRafter && !form.givenLoads && !form.woodenLathing;
    if (steelRafter)
        form.rafterMark = cliCase.rafterMark ? *cliCase.rafterMark : FirstMark(readers.rafter, form.rafterType);
    if (steelLathing)
        form.lathMark = cliCase.lathMark ? *cliCase.lathMark : FirstMark(readers.lathing, form.lathType);
    ProfileLookup lookup = LookupOver(readers.rafter, readers.lathing);
    lookup.findProfile = [&result, find = lookup.findProfile](const std::string &type, const std::string &marka) {
        const ProfileRecord profile = find(type, marka);
        result.rafterMass = profile.p;
        return profile;
    };
    try {
        const RunOutcome outcome = RunCalculation(form, lookup, [&](const std::string &message) {
            result.messages.push_back(message);
        });
        if (const auto *empty = std::get_if<EmptyInput>(&outcome)) {
            result.empty = *empty;
        } else if (const auto *invalid = std::get_if<InvalidInput>(&outcome)) {
            result.invalid = *invalid;
        } else {
            result.check = std::get<SectionCheck>(outcome);
            RecordingReportView view;
            WriteCalculationReport(*result.check, view, form.decimalSeparator);
            result.report = view.lines;
        }
    } catch (const std::exception &e) {
        result.error = ErrorBoxText(ErrorText(e));
    }
    return result;
}

int ExitStatus(const CaseResult &result)
{
    if (!result.check)
        return 2;
    return result.check->strengthOk && result.check->deflectionOk ? 0 : 1;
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
    const char *outcome = result.check ? "report" : result.empty ? "empty" : result.invalid ? "invalid" : "error";
    std::string json = "{\"outcome\": \"" + std::string(outcome) + "\"";
    const auto inputJson = [](const std::string &control, const std::string &message) {
        return "{\"control\": " + JsonString(control) + ", \"message\": " + JsonString(message) + "}";
    };
    if (result.empty)
        json += ", \"empty\": " + inputJson(result.empty->control, result.empty->message);
    if (result.invalid)
        json += ", \"invalid\": " + inputJson(result.invalid->control, result.invalid->message);
    std::vector<std::string> messages;
    for (const std::string &message : result.messages)
        messages.push_back(JsonString(message));
    json += ", \"messages\": " + Join(messages);
    if (result.error)
        json += ", \"error\": " + JsonString(*result.error);
    if (result.check) {
        std::vector<std::string> lines;
        for (const ReportLine &line : result.report)
            lines.push_back("{\"text\": " + JsonString(line.text) + ", \"bold\": " + Bool(line.bold)
                            + ", \"color\": \"" + ColourName(line.colour) + "\"}");
        json += ", \"report\": " + Join(lines) + ", \"check\": " + CheckJson(*result.check);
    }
    return json + "}";
}

std::string ErrorJson(const std::string &error)
{
    return "{\"outcome\": \"error\", \"messages\": [], \"error\": " + JsonString(error) + "}";
}

Selection SelectLightest(const CliCase &cliCase)
{
    Selection selection;
    selection.type = cliCase.form.rafterType;
    Readers readers = ReadersOf(cliCase);
    const QStringList marks = readers.rafter.ListMarks(QString::fromStdString(selection.type));
    CliCase candidate = cliCase;
    if (!candidate.lathMark)
        candidate.lathMark = FirstMark(readers.lathing, candidate.form.lathType);
    for (const QString &mark : marks) {
        candidate.rafterMark = mark.toStdString();
        const CaseResult &result = selection.candidates.emplace_back(mark.toStdString(), RunCase(candidate)).second;
        const bool passes = ExitStatus(result) == 0 && result.rafterMass;
        if (passes
            && (!selection.selected || *result.rafterMass < *selection.candidates[*selection.selected].second.rafterMass))
            selection.selected = selection.candidates.size() - 1;
    }
    return selection;
}

std::string SelectionJson(const Selection &selection)
{
    std::vector<std::string> candidates;
    for (const auto &[mark, result] : selection.candidates) {
        const std::optional<double> &mass = result.rafterMass;
        candidates.push_back("{\"marka\": " + JsonString(mark) + ", \"p\": " + (mass ? Number(*mass) : "null")
                             + ", \"passes\": " + Bool(ExitStatus(result) == 0) + ", \"result\": " + ResultJson(result)
                             + "}");
    }
    std::string selected = "null";
    if (selection.selected)
        selected = JsonString(selection.candidates[*selection.selected].first);
    return "{\"type\": " + JsonString(selection.type) + ", \"selected\": " + selected
        + ", \"candidates\": " + Join(candidates) + "}";
}

} // namespace tevrin::cli
