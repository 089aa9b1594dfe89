#include "case_file.h"

#include "capped_file.h"
#include "flat_json.h"
#include "note_file.h"
#include "numbers.h"
#include "profile_types.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace tevrin {

namespace {

// A key's name, and the typed input or the choice it sets, if it sets one.
struct CaseKey {
    std::string_view name;
    const TextInput *input = nullptr;
    const ChoiceInput *choice = nullptr;
};


// Every key, looked up by name for each key of every batch line.
const std::vector<CaseKey> &CaseKeys()
{
    static const std::vector<CaseKey> keys = [] {
        std::vector<CaseKey> all;
        for (const TextInput &input : kTextInputs)
            all.push_back({input.key, &input});
        for (const ChoiceInput &choice : kChoiceInputs)
            all.push_back({choice.key, nullptr, &choice});
        for (const char *name : {"catalog", "decimal-separator", "note", kNoteFrameKey})
            all.push_back({name});
        for (const TitleBlockField &field : kTitleBlockFields)
            all.push_back({field.key});
        return all;
    }();
    return keys;
}

const CaseKey *FindCaseKey(std::string_view name)
{
    const std::vector<CaseKey> &keys = CaseKeys();
    const auto found = std::find_if(keys.begin(), keys.end(), [name](const CaseKey &key) { return key.name == name; });
    return found == keys.end() ? nullptr : &*found;
}

// An item of a fixed list, by its index or its exact text.
int ItemOf(const std::string &key, const std::string &value, const std::vector<std::string_view> &items)
{
    // No item is written in digits alone, so an index is looked for first.
    const bool digitsOnly = !value.empty() && value.size() <= 3 && value.find_first_not_of("0123456789") == std::string::npos;
    if (digitsOnly && std::stoul(value) < items.size())
        return static_cast<int>(std::stoul(value));
    for (std::size_t i = 0; i < items.size(); ++i)
        if (value == items[i])
            return static_cast<int>(i);
    const std::string last = std::to_string(items.size() - 1);
    throw CaseError{key, "'" + Excerpt(value) + "' is neither an index from 0 to " + last + " nor an item of the list",
                    "'" + Excerpt(value) + "' — не номер от 0 до " + last + " и не элемент списка"};
}

bool IsWood(const std::string &key, const std::string &value)
{
    if (value == "wood" || value == "steel")
        return value == "wood";
    throw CaseError{key, "expected wood or steel, got '" + Excerpt(value) + "'",
                    "ожидается wood или steel, а не '" + Excerpt(value) + "'"};
}

// Characters as a window's edit counts them: UTF-16 code units.
std::size_t Utf16Length(const std::string &utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        units += (byte & 0xC0) != 0x80;
        units += byte >= 0xF0;
    }
    return units;
}

void CheckValue(const std::string &key, const std::string &value)
{
    if (Utf16Length(value) > std::size_t(kMaxValueCharacters))
        throw CaseError{key, "longer than " + std::to_string(kMaxValueCharacters) + " characters",
                        "длиннее " + std::to_string(kMaxValueCharacters) + " символов"};
    // A file name from data holds no byte that could end it early or hide part of it.
    // (A note's name is checked where the note is written, with the rest of its place.)
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; };
    if (key == "catalog" && std::any_of(value.begin(), value.end(), control))
        throw CaseError{key, "a file name with a control character", "имя файла с управляющим символом"};
}

void ApplyChoice(const ChoiceInput &choice, const std::string &text, InputCase &c)
{
    switch (choice.kind) {
    case ChoiceKind::Flag:
        c.form.*std::get<bool FormState::*>(choice.field) = true;
        return;
    case ChoiceKind::Material:
        c.form.*std::get<bool FormState::*>(choice.field) = IsWood(choice.key, text);
        return;
    case ChoiceKind::Item: {
        const int item = ItemOf(choice.key, text, choice.items);
        if (const auto *index = std::get_if<int FormState::*>(&choice.field))
            c.form.**index = item;
        else
            c.form.*std::get<std::string FormState::*>(choice.field) = choice.items[std::size_t(item)];
        return;
    }
    case ChoiceKind::Designation:
        c.designationsGiven.insert(choice.key);
        [[fallthrough]];
    case ChoiceKind::Text:
        c.form.*std::get<std::string FormState::*>(choice.field) = text;
        return;
    }
}

// The choice as a case file writes it, which ApplyChoice reads back.
QJsonValue ChoiceJson(const ChoiceInput &choice, const FormState &form)
{
    switch (choice.kind) {
    case ChoiceKind::Flag:
        return form.*std::get<bool FormState::*>(choice.field);
    case ChoiceKind::Material:
        return QString::fromLatin1(form.*std::get<bool FormState::*>(choice.field) ? "wood" : "steel");
    case ChoiceKind::Item:
        if (const auto *index = std::get_if<int FormState::*>(&choice.field)) {
            const std::string_view item = choice.items.at(std::size_t(form.**index));
            return QString::fromUtf8(item.data(), qsizetype(item.size()));
        }
        [[fallthrough]];
    case ChoiceKind::Text:
    case ChoiceKind::Designation:
        break;
    }
    return QString::fromStdString(form.*std::get<std::string FormState::*>(choice.field));
}

[[noreturn]] void CaseFileUnreadable(const std::string &reason, const std::string &russian)
{
    throw CaseError{{}, reason, russian};
}

} // namespace

std::string OptionErrorText(const CaseError &error)
{
    return error.key.empty() ? error.text : "--" + error.key + ": " + error.text;
}

std::string KeyErrorText(const CaseError &error)
{
    return error.key.empty() ? error.text : "'" + Excerpt(error.key) + "': " + error.text;
}

bool IsFlagKey(const std::string &key)
{
    const CaseKey *found = FindCaseKey(key);
    return found && found->choice && found->choice->kind == ChoiceKind::Flag;
}

bool IsCaseKey(const std::string &key) { return FindCaseKey(key) != nullptr; }

InputCase BuildCase(const CaseOptions &options, const QString &defaultCatalogPath, char systemSeparator)
{
    InputCase c;
    c.catalogPath = defaultCatalogPath;
    c.form.decimalSeparator = systemSeparator;
    c.form.rafterType = c.form.lathType = kProfileTypeNames[kDefaultProfileType];
    bool snowFactorGiven = false;

    for (const auto &[name, value] : options) {
        const CaseKey *key = FindCaseKey(name);
        if (!key)
            throw CaseError{{}, "unknown key '" + Excerpt(name) + "'", "неизвестный ключ '" + Excerpt(name) + "'"};
        if (key->choice && key->choice->kind == ChoiceKind::Flag) {
            ApplyChoice(*key->choice, {}, c);
            continue;
        }
        if (!value)
            throw CaseError{name, "needs a value", "нет значения"};
        const std::string &text = *value;
        CheckValue(name, text);
        if (const TextInput *input = key->input) {
            c.form.*input->text = text;
            snowFactorGiven = snowFactorGiven || input->text == &FormState::snowFactor;
        } else if (const ChoiceInput *choice = key->choice) {
            ApplyChoice(*choice, text, c);
        } else if (name == "catalog") {
            c.catalogPath = QString::fromStdString(text);
        } else if (name == "decimal-separator") {
            if (text != "." && text != ",")
                throw CaseError{name, "expected '.' or ',', got '" + Excerpt(text) + "'",
                                "ожидается '.' или ',', а не '" + Excerpt(text) + "'"};
            c.form.decimalSeparator = text[0];
        } else if (const auto titleKey = std::find_if(kTitleBlockFields.begin(), kTitleBlockFields.end(),
                                                      [&key = name](const auto &entry) { return entry.key == key; });
                   titleKey != kTitleBlockFields.end()) {
            const QString field = TextAsTyped(text);
            if (const auto fault = TitleBlockFieldFault(field))
                throw CaseError{name, fault->english, fault->russian.toStdString()};
            c.titleBlock.*titleKey->text = field;
        } else if (name == kNoteFrameKey) {
            if (text != "yes" && text != "no")
                throw CaseError{name, "expected yes or no, got '" + Excerpt(text) + "'",
                                "ожидается yes или no, а не '" + Excerpt(text) + "'"};
            c.titleBlock.framed = text == "yes";
        } else if (name == "note") {
            if (!NoteFormatOf(QString::fromStdString(text)))
                throw CaseError{name, "'" + Excerpt(text) + "' does not end in .pdf, .html, .htm or .odt",
                                "'" + Excerpt(text) + "' не оканчивается на .pdf, .html, .htm или .odt"};
            c.notePath = TextAsTyped(text);
        }
    }
    // A timber rafter always has timber lathing, as the window enforces.
    c.form.woodenLathing = c.form.woodenLathing || c.form.woodenRafter;
    if (!snowFactorGiven)
        c.form.snowFactor = DefaultText(TextInputOf(&FormState::snowFactor), c.form.decimalSeparator);
    return c;
}

CaseOptions CaseOptionsOfJson(const QByteArray &json)
{
    CaseOptions options;
    std::set<std::string> seen;
    try {
        ReadFlatJsonObject(std::string_view(json.constData(), std::size_t(json.size())), [&](JsonMember &&member) {
            const std::string &key = member.key;
            if (!IsCaseKey(key))
                throw CaseError{{}, "unknown key '" + Excerpt(key) + "'", "неизвестный ключ '" + Excerpt(key) + "'"};
            // The last of two values would win unseen: which one was meant is not ours to guess.
            if (!seen.insert(key).second)
                throw CaseError{key, "given twice", "указан дважды"};
            if (IsFlagKey(key)) {
                if (member.kind != JsonKind::True && member.kind != JsonKind::False)
                    throw CaseError{key, "must be true or false", "должно быть true или false"};
                if (member.kind == JsonKind::True)
                    options.emplace_back(key, std::nullopt);
                return;
            }
            if (member.kind == JsonKind::String) {
                options.emplace_back(key, std::move(member.text));
                return;
            }
            // Digits alone are an index or a whole number, taken as written; any
            // other number would be read through a double, or with the wrong separator.
            if (member.kind == JsonKind::Number) {
                if (member.text.find_first_of(".eE") == std::string::npos) {
                    options.emplace_back(key, std::move(member.text));
                    return;
                }
                throw CaseError{key, "write the number " + Excerpt(member.text) + " as a text, in quotes",
                                "число " + Excerpt(member.text) + " запишите текстом, в кавычках"};
            }
            throw CaseError{key, "must be a text", "должно быть текстом"};
        });
    } catch (const JsonSyntaxError &error) {
        const std::string at = std::to_string(error.offset + 1);
        throw CaseError{{}, "not a JSON object: " + error.reason + " at character " + at,
                        "не объект JSON: " + error.russianReason + ", символ " + at};
    }
    return options;
}

QByteArray CaseJson(const FormState &form, const NoteTitleBlock &titleBlock)
{
    QJsonObject object;
    for (const TextInput &input : kTextInputs)
        object.insert(QString::fromLatin1(input.key), QString::fromStdString(form.*input.text));
    for (const ChoiceInput &choice : kChoiceInputs)
        object.insert(QString::fromLatin1(choice.key), ChoiceJson(choice, form));
    object.insert(QStringLiteral("decimal-separator"), QString(QLatin1Char(form.decimalSeparator)));
    for (const TitleBlockField &field : kTitleBlockFields)
        if (!(titleBlock.*field.text).isEmpty())
            object.insert(QLatin1String(field.key), titleBlock.*field.text);
    // Files of notes with the frame stay as they were.
    if (!titleBlock.framed)
        object.insert(QLatin1String(kNoteFrameKey), QStringLiteral("no"));
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

QByteArray ReadCaseFile(const QString &path)
{
    CappedFile file = ReadCappedFile(path, kMaxCaseFileBytes);
    switch (file.fault) {
    case CappedFile::Fault::None:
        break;
    case CappedFile::Fault::CannotOpen:
    case CappedFile::Fault::CannotRead:
        CaseFileUnreadable(std::strerror(file.error), std::strerror(file.error));
    case CappedFile::Fault::NotRegular:
        CaseFileUnreadable("not a regular file", "это не обычный файл");
    case CappedFile::Fault::TooLarge:
        CaseFileUnreadable("the file is larger than 1 MB", "файл больше 1 МБ");
    }
    return std::move(file.bytes);
}

} // namespace tevrin
