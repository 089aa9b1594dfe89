#include "cli_case.h"

#include "note_file.h"
#include "numbers.h"
#include "profile_types.h"
#include "steel.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace tevrin::cli {

namespace {

// A case option's name, and the typed input it sets, if it sets one.
struct CaseOption {
    std::string_view name;
    const TextInput *input;
};

// Every case option, looked up by name for each key of every batch line.
const std::vector<CaseOption> &CaseOptions()
{
    static const std::vector<CaseOption> options = [] {
        std::vector<CaseOption> all;
        for (const TextInput &input : kTextInputs)
            all.push_back({input.key, &input});
        for (const char *name : {"given-loads", "wood-grade", "rafter", "lathing", "rafter-type", "lath-type",
                                 "rafter-mark", "lath-mark", "steel", "catalog", "decimal-separator", "note"})
            all.push_back({name, nullptr});
        return all;
    }();
    return options;
}

const CaseOption *FindCaseOption(std::string_view name)
{
    const std::vector<CaseOption> &options = CaseOptions();
    const auto found = std::find_if(options.begin(), options.end(),
                                    [name](const CaseOption &option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

// An item of a fixed list, by its index or its exact text.
template <std::size_t N>
int ItemOf(const std::string &option, const std::string &value, const std::array<const char *, N> &items)
{
    // No item is written in digits alone, so an index is looked for first.
    const bool digitsOnly = !value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly && std::stoul(value) < N)
        return static_cast<int>(std::stoul(value));
    for (std::size_t i = 0; i < N; ++i)
        if (value == items[i])
            return static_cast<int>(i);
    throw UsageError{"--" + option + ": '" + Excerpt(value) + "' is neither an index from 0 to " + std::to_string(N - 1)
                     + " nor an item of the list"};
}

bool IsWood(const std::string &option, const std::string &value)
{
    if (value == "wood" || value == "steel")
        return value == "wood";
    throw UsageError{"--" + option + ": expected wood or steel, got '" + Excerpt(value) + "'"};
}

} // namespace

bool IsFlagOption(const std::string &name) { return name == "given-loads"; }

bool IsCaseOption(const std::string &name) { return FindCaseOption(name) != nullptr; }

CliCase BuildCase(const Options &options, const QString &defaultCatalogPath, char systemSeparator)
{
    CliCase c;
    c.catalogPath = defaultCatalogPath;
    c.form.decimalSeparator = systemSeparator;
    c.form.rafterType = c.form.lathType = kProfileTypeNames[kDefaultProfileType];
    bool snowFactorGiven = false;
    bool lathingWood = false;

    for (const auto &[name, value] : options) {
        const CaseOption *option = FindCaseOption(name);
        if (!option)
            throw UsageError{"unknown option '" + name + "'"};
        if (IsFlagOption(name)) {
            c.form.givenLoads = true;
            continue;
        }
        if (!value)
            throw UsageError{"--" + name + " needs a value"};
        const std::string &text = *value;
        if (const TextInput *input = option->input) {
            c.form.*input->text = text;
            snowFactorGiven = snowFactorGiven || input->text == &FormState::snowFactor;
        } else if (name == "wood-grade") {
            c.form.woodGrade = text;
        } else if (name == "rafter") {
            c.form.woodenRafter = IsWood(name, text);
        } else if (name == "lathing") {
            lathingWood = IsWood(name, text);
        } else if (name == "rafter-type") {
            c.form.rafterType = kProfileTypeNames[ItemOf(name, text, kProfileTypeNames)];
        } else if (name == "lath-type") {
            c.form.lathType = kProfileTypeNames[ItemOf(name, text, kProfileTypeNames)];
        } else if (name == "rafter-mark") {
            c.rafterMark = text;
        } else if (name == "lath-mark") {
            c.lathMark = text;
        } else if (name == "steel") {
            c.form.steelGradeIndex = ItemOf(name, text, kSteelGradeNames);
        } else if (name == "catalog") {
            c.catalogPath = QString::fromStdString(text);
        } else if (name == "decimal-separator") {
            if (text != "." && text != ",")
                throw UsageError{"--decimal-separator: expected '.' or ',', got '" + Excerpt(text) + "'"};
            c.form.decimalSeparator = text[0];
        } else if (name == "note") {
            if (!NoteFormatOf(QString::fromStdString(text)))
                throw UsageError{"--note: '" + Excerpt(text) + "' does not end in .pdf, .html or .htm"};
            c.notePath = QString::fromStdString(text);
        }
    }
    // A timber rafter always has timber lathing, as the window enforces.
    c.form.woodenLathing = lathingWood || c.form.woodenRafter;
    if (!snowFactorGiven)
        c.form.snowFactor = DefaultText(TextInputOf(&FormState::snowFactor), c.form.decimalSeparator);
    return c;
}

Options OptionsOfBatchLine(const QByteArray &line)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(line, &parseError);
    if (!document.isObject()) {
        std::string text = "not a JSON object";
        if (parseError.error != QJsonParseError::NoError)
            text += ": " + parseError.errorString().toStdString();
        throw UsageError{text};
    }
    Options options;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string name = it.key().toStdString();
        if (!IsCaseOption(name))
            throw UsageError{"unknown option '" + Excerpt(name) + "'"};
        const QJsonValue value = it.value();
        if (IsFlagOption(name)) {
            if (!value.isBool())
                throw UsageError{"'" + name + "' must be true or false"};
            if (value.toBool())
                options.emplace_back(name, std::nullopt);
        } else if (value.isString()) {
            options.emplace_back(name, value.toString().toStdString());
        } else if (value.isDouble() && value.toDouble() == value.toInteger()) {
            options.emplace_back(name, std::to_string(value.toInteger()));
        } else {
            throw UsageError{"'" + name + "' must be a text"};
        }
    }
    return options;
}

QByteArray CaseJson(const FormState &form)
{
    QJsonObject object;
    for (const TextInput &input : kTextInputs)
        object.insert(QString::fromLatin1(input.key), QString::fromStdString(form.*input.text));
    const auto material = [](bool wood) { return wood ? QStringLiteral("wood") : QStringLiteral("steel"); };
    object.insert(QStringLiteral("given-loads"), form.givenLoads);
    object.insert(QStringLiteral("rafter"), material(form.woodenRafter));
    object.insert(QStringLiteral("lathing"), material(form.woodenLathing));
    object.insert(QStringLiteral("wood-grade"), QString::fromStdString(form.woodGrade));
    object.insert(QStringLiteral("rafter-type"), QString::fromStdString(form.rafterType));
    object.insert(QStringLiteral("rafter-mark"), QString::fromStdString(form.rafterMark));
    object.insert(QStringLiteral("steel"), QString::fromUtf8(kSteelGradeNames.at(form.steelGradeIndex)));
    object.insert(QStringLiteral("lath-type"), QString::fromStdString(form.lathType));
    object.insert(QStringLiteral("lath-mark"), QString::fromStdString(form.lathMark));
    object.insert(QStringLiteral("decimal-separator"), QString(QLatin1Char(form.decimalSeparator)));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace tevrin::cli
