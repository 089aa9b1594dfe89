#pragma once
// The window's inputs as one record, and the one table that describes the
// typed ones: the run, the window, the command-line twin, case files and the
// note all read it.

#include <array>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tevrin {

// The texts, checked states and selected indexes of the window's inputs.
// A new FormState holds the window's defaults, with "." as the separator.
struct FormState {
    FormState();

    char decimalSeparator = '.'; // the system's, used for every conversion
    std::string spanA;       // LEA, mm
    std::string spanB;       // LEB, mm
    std::string slope;       // LEUgol, degrees
    std::string snow;        // LESnow, kg/m2
    std::string snowFactor;  // LEYf
    std::string cover;       // LEPokr, kg/m2
    std::string rafterStep;  // LEStrStep, mm
    std::string lathStep;    // LEObrStep, mm
    std::string lathWidth;   // LEObrB, mm
    std::string lathHeight;  // LEObrH, mm
    bool givenLoads = false; // CB1
    std::string qDesign;     // LEqr, kg/m
    std::string qNorm;       // LEqn, kg/m
    bool woodenRafter = false;  // RBDerStr checked (else RBMetStr)
    bool woodenLathing = false; // RBDerObr checked (else RBMetObr)
    std::string woodWidth;      // LEStrB, mm
    std::string woodHeight;     // LEStrH, mm
    std::string woodGrade = "2"; // CBSort text
    std::string rafterType;      // CBTypeStr text
    std::string rafterMark;      // CBMarkaStr text
    int steelGradeIndex = 0;     // CBSteel index
    std::string lathType;        // CBTypeObr text
    std::string lathMark;        // CBMarkaObr text
};

// When a run needs an input: a typed one is then checked for emptiness, and the
// window enables its control.
enum class NeededWhen {
    Always,
    WoodenRafter,
    SteelRafter,
    GivenLoads,
    ComputedLoads,
    ComputedLoadsWoodenLathing,
    ComputedLoadsSteelLathing,
};

// One typed number of the window.
struct TextInput {
    std::string FormState::*text;
    const char *control;      // object name in the window
    const char *key;          // tevrin-cli long option and batch key
    const char *label;        // the window's caption, for messages and the note
    const char *unit;         // "" for a bare number
    const char *defaultText;  // a "." in it stands for the decimal separator
    const char *help;         // tevrin-cli --help description, with its unit
    bool filtered;            // the key filter lets only digits and the separator through
    NeededWhen neededWhen;
    const char *emptyMessage; // shown when needed and empty
    long double maximum;      // excluded upper bound, none when infinite; no typed number may be negative
};

// In the order of the emptiness checks; the first empty needed one ends the run.
extern const std::array<TextInput, 14> kTextInputs;

// The row of a FormState field; every typed field has one.
const TextInput &TextInputOf(std::string FormState::*text);

// The default as the window shows it with this decimal separator.
std::string DefaultText(const TextInput &input, char decimalSeparator);

bool IsNeeded(NeededWhen neededWhen, const FormState &form);
inline bool IsNeeded(const TextInput &input, const FormState &form) { return IsNeeded(input.neededWhen, form); }

// What a choice picks, and so how it is written, read and shown.
enum class ChoiceKind {
    Flag,        // a tick; a flag without a value on the command line
    Material,    // "wood" or "steel"
    Item,        // an item of its list, by index or exact text
    Text,        // a text the window's editable list takes as typed
    Designation, // a catalog designation of the type chosen before it; by default the type's first
};

// One choice of the window: a tick, a material, or an item of a list.
struct ChoiceInput {
    const char *key;          // tevrin-cli long option and batch key
    const char *control;      // object name in the window; a material's wood button
    const char *steelControl; // a material's steel button; "" for every other kind
    const char *label;        // the note's caption
    const char *argument;     // tevrin-cli --help's placeholder; "" for a flag
    const char *help;         // tevrin-cli --help description with its default; a line break continues it
    ChoiceKind kind;
    // Where the form keeps it: a tick or wood, a text, or an item's index.
    std::variant<bool FormState::*, std::string FormState::*, int FormState::*> field;
    std::vector<std::string_view> items; // an Item's list, or a Text's suggestions
    NeededWhen neededWhen;
    const char *shownFalse; // a Flag's or Material's value as the note says it: unticked or steel
    const char *shownTrue;  // ticked or wood
};

// In the order the note lists them: the materials and the tick before the typed
// inputs, the sections after them.
extern const std::array<ChoiceInput, 9> kChoiceInputs;

// The row of a choice's key; every choice has one.
const ChoiceInput &ChoiceInputOf(std::string_view key);
// The row of a FormState field that a choice keeps; every choice's field has one.
const ChoiceInput &ChoiceInputOf(std::string FormState::*text);

inline bool IsNeeded(const ChoiceInput &choice, const FormState &form) { return IsNeeded(choice.neededWhen, form); }

} // namespace tevrin
