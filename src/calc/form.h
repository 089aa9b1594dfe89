#pragma once
// The window's inputs as one record, and the one table that describes the
// typed ones: the run, the window, the command-line twin, case files and the
// note all read it.

#include <array>
#include <string>
#include <string_view>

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

// When a run needs a typed input, and so checks it for emptiness.
enum class NeededWhen { Always, WoodenRafter, GivenLoads, ComputedLoads, ComputedLoadsWoodenLathing };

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

bool IsNeeded(const TextInput &input, const FormState &form);

// One choice of the window: a tick, a material, or an item of a list.
struct ChoiceInput {
    const char *key;      // tevrin-cli long option and batch key
    const char *control;  // object name in the window
    const char *label;    // the note's caption
    const char *argument; // tevrin-cli --help's placeholder; "" for a flag
    const char *help;     // tevrin-cli --help description with its default; a line break continues it
};

// In the order --help lists them.
extern const std::array<ChoiceInput, 9> kChoiceInputs;

// The row of a choice's key; every choice has one.
const ChoiceInput &ChoiceInputOf(std::string_view key);

} // namespace tevrin
