#include "arguments.h"

#include "exit_codes.h"
#include "form.h"
#include "numbers.h"

#include <algorithm>

namespace tevrin::cli {

namespace {

const char *const kHelpHead = R"(Usage: tevrin-cli [OPTION]...
Check a two-span roof rafter as the Tevrin window does and print its report.

Inputs, as typed into the window (defaults are the window's; a typed number
may not be negative, and the slope lies from 0 up to, not including, 90):
)";

const char *const kHelpTail = R"(      --catalog PATH         profile catalog (Sortament.xml next to this program)
      --note FILE            write the calculation note of a finished run, as PDF, HTML
                             or OpenDocument text by the extension (.pdf, .html, .odt);
                             FILE may be any path, and a regular file there is replaced
                             whole, but never a directory, FIFO, device, socket or
                             read-only file
      --object TEXT          the note's title block: the object (on every page), the
      --organization TEXT    organisation, who made the calculation and who checked it
      --author TEXT
      --checker TEXT
      --designation TEXT     the document's designation, the design stage, who checked
      --stage TEXT           its form (Н. контр.) and who approved it (Утв.), for the
      --norm-controller TEXT title block of design documents
      --approver TEXT
      --note-frame yes|no    a frame and that title block on every sheet of a PDF or
                             printed note (yes), or a plain note without them
      --decimal-separator C  decimal separator of the texts, . or , (the system's)

Output:
      --json                 print the result as one JSON object
      --batch FILE           run every JSON Lines case of FILE (- for standard input),
                             one JSON result per line, carrying its line's number as
                             "line" (blank lines are counted and get no result)
      --note-dir DIR         in --batch, where the notes that lines name with the key
                             "note" go (the current directory); a line's note is a
                             relative path under DIR without "..", symbolic links,
                             empty parts or parts starting with a dot, control,
                             format or separator characters, replaces only a regular
                             file, and is written at most once per batch; a refused
                             note is the line's "noteError", and the batch goes on
      --select               find the lightest designation of the rafter type that passes
                             every check made (of every type whose checks are all made
                             with --rafter-type all); for a timber rafter, the smallest
                             standard sawn size (ГОСТ 24454-80)
      --min-thickness MM     in --select for a timber rafter, the thinnest timber to try (40)
      --max-height-ratio N   in --select for a timber rafter, the deepest section to try,
                             in thicknesses (5); lateral stability is not checked
      --help                 display this help and exit
      --version              output version information and exit

)";

bool TakesValue(const std::string &name)
{
    return name == "batch" || name == "note-dir" || name == "min-thickness" || name == "max-height-ratio"
        || (IsCaseKey(name) && !IsFlagKey(name));
}

// A timber selection limit: a whole number of millimetres, or a ratio written with a point.
template <typename Read>
auto Limit(const std::string &name, const std::string &text, Read read)
{
    try {
        const auto value = read(text);
        if (value > 0)
            return value;
    } catch (const Error &) {
    }
    throw UsageError{"--" + name + ": expected a positive number, got '" + Excerpt(text) + "'"};
}

} // namespace

std::string HelpText()
{
    // The typed inputs come from the program's table of inputs, with their defaults.
    // The typed inputs and the choices come from the program's tables of inputs.
    std::string help = kHelpHead;
    const auto line = [&help](std::string option, const std::string &description) {
        option.resize(std::max<std::size_t>(option.size() + 1, 23), ' ');
        std::string text = description;
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            text.insert(at + 1, 29, ' ');
        help += "      " + option + text + "\n";
    };
    for (const TextInput &input : kTextInputs)
        line(std::string("--") + input.key + " TEXT", std::string(input.help) + " (" + input.defaultText + ")");
    for (const ChoiceInput &choice : kChoiceInputs)
        line(std::string("--") + choice.key + (*choice.argument ? std::string(" ") + choice.argument : std::string()),
             choice.help);
    return help + kHelpTail
        + "Exit status: 0 both checks pass, 1 a check fails, 2 an empty or out-of-range input,\n"
          "an error or a note not written, "
        + std::to_string(kUsageStatus) + " bad usage, " + std::to_string(kInternalErrorStatus)
        + " an internal error, " + std::to_string(kInputOutputStatus)
        + " an input or\n"
          "output error (a batch that cannot be read, a failed write to standard output).\n";
}

Command ParseArguments(const QStringList &arguments)
{
    Command command;
    for (int i = 1; i < arguments.size(); ++i) {
        const std::string argument = arguments[i].toStdString();
        if (argument.rfind("--", 0) != 0)
            throw UsageError{"unexpected argument '" + argument + "'"};
        std::string name = argument.substr(2);
        std::optional<std::string> value;
        if (const std::size_t equals = name.find('='); equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (TakesValue(name) && !value) {
            if (i + 1 >= arguments.size())
                throw UsageError{"--" + name + " needs a value"};
            value = arguments[++i].toStdString();
        }
        if (!TakesValue(name) && value)
            throw UsageError{"--" + name + " takes no value"};
        if (name == "json")
            command.json = true;
        else if (name == "select")
            command.select = true;
        else if (name == "help")
            command.help = true;
        else if (name == "version")
            command.version = true;
        else if (name == "batch")
            command.batchFile = value;
        else if (name == "note-dir" && value->empty())
            throw UsageError{"--note-dir needs a directory, not an empty text"};
        else if (name == "note-dir")
            command.noteDir = QString::fromStdString(*value);
        else if (name == "rafter-type" && value == "all")
            command.allTypes = true;
        else if (name == "min-thickness")
            command.minThickness = Limit(name, *value, TextToInt);
        else if (name == "max-height-ratio")
            command.maxHeightRatio = Limit(name, *value, [](const std::string &text) {
                return static_cast<double>(TextToDecimal(text, '.'));
            });
        else if (IsCaseKey(name))
            command.caseOptions.emplace_back(name, value);
        else
            throw UsageError{"unknown option '--" + name + "'"};
    }
    const auto given = [&command](const char *key) {
        return std::any_of(command.caseOptions.begin(), command.caseOptions.end(),
                           [key](const auto &option) { return option.first == key; });
    };
    if (command.batchFile && command.select)
        throw UsageError{"--select and --batch cannot be combined"};
    if (command.batchFile && given("note"))
        throw UsageError{"--note names one note; in --batch each line names its own with the key \"note\""};
    if (command.allTypes && !command.select)
        throw UsageError{"--rafter-type all applies to --select only"};
    if ((command.minThickness || command.maxHeightRatio) && !command.select)
        throw UsageError{"--min-thickness and --max-height-ratio apply to --select only"};
    if (command.noteDir && !command.batchFile)
        throw UsageError{"--note-dir applies to --batch only"};
    return command;
}

} // namespace tevrin::cli
