// tevrin-cli: the window's calculation run from the command line.
#include "cli_case.h"
#include "cli_note.h"
#include "cli_result.h"
#include "form.h"
#include "numbers.h"
#include "profile_catalog.h"
#include "tevrin_version.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

using namespace tevrin;
using namespace tevrin::cli;

namespace {

const int kUsageStatus = 64;
const int kWriteErrorStatus = 74; // EX_IOERR

// Standard output failed (a full disk, a closed pipe): the run cannot report.
struct WriteError {
    std::string reason;
};

// Output not yet written: a batch's results go out in blocks, not a write per line.
std::string pendingOutput;
const std::size_t kOutputBlockBytes = 64 * 1024;

// Every write to standard output is checked, so a failure ends the program
// rather than passing unseen.
void Flush()
{
    std::cout.write(pendingOutput.data(), std::streamsize(pendingOutput.size())).flush();
    pendingOutput.clear();
    if (!std::cout)
        throw WriteError{std::strerror(errno)};
}

void Write(const std::string &text)
{
    pendingOutput += text;
    if (pendingOutput.size() >= kOutputBlockBytes)
        Flush();
}

void Print(const std::string &text)
{
    Write(text);
    Flush();
}

const char *const kHelpHead = R"(Usage: tevrin-cli [OPTION]...
Check a two-span roof rafter as the Tevrin window does and print its report.

Inputs, as typed into the window (defaults are the window's; a typed number
may not be negative, and the slope lies between 0 and 90):
)";

const char *const kHelpTail = R"(      --given-loads          take the loads given by --q-design and --q-norm
      --rafter wood|steel    rafter material (steel)
      --lathing wood|steel   lathing material (steel; a timber rafter has timber lathing)
      --wood-grade TEXT      timber grade (2)
      --rafter-type TYPE     rafter profile type, index 0-30 or its text (1)
      --lath-type TYPE       lathing profile type, index 0-30 or its text (1)
      --rafter-mark TEXT     rafter designation (the first of the type)
      --lath-mark TEXT       lathing designation (the first of the type)
      --steel GRADE          steel grade, index 0-12 or its name (0, С235)
      --catalog PATH         profile catalog (Sortament.xml next to this program)
      --note FILE            write the calculation note of a finished run, as PDF or HTML
                             by the extension (.pdf, .html); in --batch, the key "note"
      --decimal-separator C  decimal separator of the texts, . or , (the system's)

Output:
      --json                 print the result as one JSON object
      --batch FILE           run every JSON Lines case of FILE (- for standard input),
                             one JSON result per line
      --select               find the lightest designation of the rafter type passing both checks
      --help                 display this help and exit
      --version              output version information and exit

Exit status: 0 both checks pass, 1 a check fails, 2 an empty or out-of-range input
or an error, 64 bad usage, 74 a failed write to standard output.
)";

// The typed inputs come from the program's table of inputs, with their defaults.
std::string HelpText()
{
    std::string help = kHelpHead;
    for (const TextInput &input : kTextInputs) {
        std::string option = std::string("--") + input.key + " TEXT";
        option.resize(std::max<std::size_t>(option.size() + 1, 23), ' ');
        help += "      " + option + input.help + " (" + input.defaultText + ")\n";
    }
    return help + kHelpTail;
}

struct Command {
    Options caseOptions;
    bool json = false;
    bool select = false;
    std::optional<std::string> batchFile;
    bool help = false;
    bool version = false;
};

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
        const bool takesValue = name == "batch" || (IsCaseOption(name) && !IsFlagOption(name));
        if (takesValue && !value) {
            if (i + 1 >= arguments.size())
                throw UsageError{"--" + name + " needs a value"};
            value = arguments[++i].toStdString();
        }
        if (!takesValue && value)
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
        else if (IsCaseOption(name))
            command.caseOptions.emplace_back(name, value);
        else
            throw UsageError{"unknown option '--" + name + "'"};
    }
    return command;
}

const std::size_t kMaxBatchLineBytes = 1024 * 1024;

enum class BatchLine { Read, TooLong, End };

// Reads one line of any stream (file, pipe, FIFO, terminal) without holding
// more than the cap: the rest of a longer line is skipped. beforeWait runs when
// the next byte has not yet come, before it is waited for: the cases read so
// far are answered then, so results stream out as cases come in.
BatchLine ReadBatchLine(std::istream &in, std::string &line, const std::function<void()> &beforeWait)
{
    line.clear();
    std::streambuf &buffer = *in.rdbuf();
    const auto next = [&buffer, &beforeWait] {
        if (buffer.in_avail() <= 0)
            beforeWait();
        return buffer.sbumpc();
    };
    bool tooLong = false;
    for (int c = next(); c != '\n'; c = next()) {
        if (c == std::char_traits<char>::eof())
            return line.empty() && !tooLong ? BatchLine::End : tooLong ? BatchLine::TooLong : BatchLine::Read;
        if (line.size() < kMaxBatchLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return tooLong ? BatchLine::TooLong : BatchLine::Read;
}

// One line of a batch and what it gave.
struct BatchEntry {
    std::size_t number = 0;
    std::string text;
    bool tooLong = false;
    // A case that asks for a note, with its result: the note is written on the main thread.
    std::optional<std::pair<CliCase, CaseResult>> noteToWrite;
    std::string output; // its JSON result line; none for a blank line
    int status = 0;
};

void Answer(BatchEntry &entry, const CaseResult &result)
{
    entry.output = ResultJson(result) + '\n';
    entry.status = ExitStatus(result);
}

// A line's case up to its result. A note is left to the main thread: it needs
// the Gui application, which the main thread sets up between blocks.
void RunLine(const Command &command, const QString &catalogPath, char separator, BatchEntry &entry)
{
    const auto refuse = [&entry](const std::string &why) {
        entry.output = ErrorJson(why) + '\n';
        entry.status = kUsageStatus;
    };
    if (entry.tooLong) {
        refuse("line " + std::to_string(entry.number) + " is longer than 1 MB");
        return;
    }
    const QByteArray text = QByteArray::fromStdString(entry.text).trimmed();
    if (text.isEmpty())
        return;
    try {
        Options options = command.caseOptions;
        Options lineOptions = OptionsOfBatchLine(text);
        options.insert(options.end(), std::make_move_iterator(lineOptions.begin()),
                       std::make_move_iterator(lineOptions.end()));
        CliCase cliCase = BuildCase(options, catalogPath, separator);
        CaseResult result = RunCase(cliCase);
        if (cliCase.notePath)
            entry.noteToWrite.emplace(std::move(cliCase), std::move(result));
        else
            Answer(entry, result);
    } catch (const UsageError &e) {
        refuse(e.text);
    }
}

// Threads worth running so many lines on: a helper costs about as much to start,
// or to wake, as a few cases take to run.
std::size_t ThreadsFor(std::size_t lines)
{
    const std::size_t kMinLinesPerThread = 8;
    return std::min<std::size_t>(std::max(QThread::idealThreadCount(), 1),
                                 (lines + kMinLinesPerThread - 1) / kMinLinesPerThread);
}

// Helper threads kept for a whole batch. Each block's lines are run by some of
// them and this thread together; starting threads anew for every block, and
// warming their allocator, cost a tenth of the cases' own time.
class LineRunners {
public:
    LineRunners() = default;
    LineRunners(const LineRunners &) = delete;
    LineRunners &operator=(const LineRunners &) = delete;
    ~LineRunners()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closing = true;
        }
        wake.notify_all();
        for (std::thread &helper : helpers)
            helper.join();
    }

    // Runs work on that many threads, this one among them, and waits for all.
    void Run(std::size_t threads, const std::function<void()> &work)
    {
        try {
            while (helpers.size() + 1 < threads)
                helpers.emplace_back([this] { Serve(); });
        } catch (const std::system_error &) {
            // No more threads to be had (a process limit, no memory for a stack): the ones there are do it all.
        }
        {
            const std::lock_guard<std::mutex> lock(mutex);
            task = &work;
            unclaimed = std::min(helpers.size(), std::max<std::size_t>(threads, 1) - 1);
            running = unclaimed;
            ++round;
        }
        wake.notify_all();
        // The helpers are waited for even when this thread's share throws: they use the work and what it refers to.
        const struct AwaitHelpers {
            LineRunners &runners;
            ~AwaitHelpers()
            {
                std::unique_lock<std::mutex> lock(runners.mutex);
                runners.finished.wait(lock, [this] { return runners.running == 0; });
            }
        } awaitHelpers{*this};
        work();
    }

private:
    void Serve()
    {
        std::size_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return closing || round != seen; });
            if (closing)
                return;
            seen = round;
            if (unclaimed == 0)
                continue;
            --unclaimed;
            const std::function<void()> &work = *task;
            lock.unlock();
            work();
            lock.lock();
            if (--running == 0)
                finished.notify_one();
        }
    }

    std::vector<std::thread> helpers;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const std::function<void()> *task = nullptr;
    std::size_t round = 0;     // Run calls so far
    std::size_t unclaimed = 0; // helpers this round still wants
    std::size_t running = 0;   // helpers of this round not yet done
    bool closing = false;
};

// Lines are answered in blocks, each run on every core; the results go out in
// the lines' order. A block ends at its size, or when the input makes us wait.
const std::size_t kBlockLines = 256;
const std::size_t kBlockBytes = 4 * kMaxBatchLineBytes;
const std::size_t kClaimLines = 8;

int RunBatch(const Command &command, const QString &catalogPath, char separator, NoteWriter &notes)
{
    const std::string &path = *command.batchFile;
    std::ifstream file;
    if (path != "-") {
        if (std::filesystem::is_directory(path)) {
            std::cerr << "tevrin-cli: cannot read batch file '" << path << "': it is a directory\n";
            return kUsageStatus;
        }
        file.open(path, std::ios::binary);
        if (!file) {
            std::cerr << "tevrin-cli: cannot read batch file '" << path << "': " << std::strerror(errno) << '\n';
            return kUsageStatus;
        }
    }
    std::istream &in = path == "-" ? std::cin : file;
    int status = 0;
    std::vector<BatchEntry> block;
    std::size_t blockBytes = 0;
    LineRunners runners;
    const auto answerBlock = [&] {
        std::atomic<std::size_t> next{0};
        runners.Run(ThreadsFor(block.size()), [&] {
            // The lines a thread runs read each catalog in the state their first
            // lookup found: the block was read before it runs, so a change made
            // before then is seen, and the file is checked once per block and
            // thread instead of once per line.
            const CatalogSnapshot oneState;
            // The lines copy the catalog's path many times. A copy of this thread's
            // own keeps them from contending with other threads for one shared count.
            const QString threadPath(catalogPath.constData(), catalogPath.size());
            // Lines are claimed a few at a time, so that neighbouring lines, whose
            // results share cache lines, mostly run on one thread.
            for (std::size_t first = next.fetch_add(kClaimLines); first < block.size();
                 first = next.fetch_add(kClaimLines))
                for (std::size_t i = first; i < std::min(first + kClaimLines, block.size()); ++i)
                    RunLine(command, threadPath, separator, block[i]);
        });
        for (BatchEntry &entry : block) {
            if (entry.noteToWrite) {
                auto &[cliCase, result] = *entry.noteToWrite;
                notes.Write(cliCase, result);
                Answer(entry, result);
            }
            Write(entry.output);
            status = std::max(status, entry.status);
        }
        block.clear();
        blockBytes = 0;
    };
    const auto beforeWait = [&answerBlock] {
        answerBlock();
        Flush();
    };
    for (std::size_t number = 1;; ++number) {
        BatchEntry entry;
        entry.number = number;
        const BatchLine read = ReadBatchLine(in, entry.text, beforeWait);
        if (read == BatchLine::End)
            break;
        entry.tooLong = read == BatchLine::TooLong;
        blockBytes += entry.text.size();
        block.push_back(std::move(entry));
        if (block.size() == kBlockLines || blockBytes >= kBlockBytes)
            answerBlock();
    }
    answerBlock();
    Flush();
    if (in.bad()) {
        std::cerr << "tevrin-cli: cannot read batch file '" << path << "': " << std::strerror(errno) << '\n';
        return kUsageStatus;
    }
    return status;
}

void PrintReport(const std::vector<ReportLine> &report)
{
    std::string text;
    for (const ReportLine &line : report)
        text += line.text + '\n';
    Print(text);
}

int RunSelect(const CliCase &cliCase, bool json, NoteWriter &notes)
{
    try {
        CliSelection selection = SelectForCase(cliCase);
        if (selection.selected)
            notes.Write(cliCase, selection.candidates[*selection.selected].second);
        if (json) {
            Print(SelectionJson(selection) + '\n');
        } else if (selection.selected) {
            const auto &[mark, result] = selection.candidates[*selection.selected];
            Print("Lightest passing designation: " + mark + '\n');
            PrintReport(result.report);
            if (result.noteError)
                std::cerr << *result.noteError << '\n';
        } else {
            Print("No designation of '" + selection.type + "' passes both checks.\n");
        }
        if (!selection.selected)
            return 1;
        return selection.candidates[*selection.selected].second.noteError ? 2 : 0;
    } catch (const std::exception &e) {
        const std::string text = ErrorBoxText(ErrorText(e));
        if (json)
            Print(ErrorJson(text) + '\n');
        else
            std::cerr << text << '\n';
        return 2;
    }
}

int RunSingle(const CliCase &cliCase, bool json, NoteWriter &notes)
{
    CaseResult result = RunCase(cliCase);
    notes.Write(cliCase, result);
    if (json) {
        Print(ResultJson(result) + '\n');
    } else {
        for (const std::string &message : result.messages)
            std::cerr << message << '\n';
        if (result.empty)
            std::cerr << result.empty->message << '\n';
        if (result.invalid)
            std::cerr << result.invalid->message << '\n';
        if (result.error)
            std::cerr << *result.error << '\n';
        if (result.noteError)
            std::cerr << *result.noteError << '\n';
        PrintReport(result.report);
    }
    return ExitStatus(result);
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(argc, argv);
    NoteWriter notes(app, argc, argv);
    std::ios::sync_with_stdio(false);
    const char systemSeparator = DecimalSeparatorOf(QLocale::system().decimalPoint().toStdString());
    try {
        const Command command = ParseArguments(QCoreApplication::arguments());
        if (command.help) {
            Print(HelpText());
            return 0;
        }
        if (command.version) {
            Print(TEVRIN_TITLE "\n");
            return 0;
        }
        const QString catalogPath = CatalogPathNextToExecutable();
        if (command.batchFile && command.select)
            throw UsageError{"--select and --batch cannot be combined"};
        if (command.batchFile)
            return RunBatch(command, catalogPath, systemSeparator, notes);
        const CliCase cliCase = BuildCase(command.caseOptions, catalogPath, systemSeparator);
        if (command.select && cliCase.form.woodenRafter)
            throw UsageError{"--select chooses among steel profiles; it does not apply to a timber rafter"};
        return command.select ? RunSelect(cliCase, command.json, notes) : RunSingle(cliCase, command.json, notes);
    } catch (const UsageError &e) {
        std::cerr << "tevrin-cli: " << e.text << "\nTry 'tevrin-cli --help' for more information.\n";
        return kUsageStatus;
    } catch (const WriteError &e) {
        std::cerr << "tevrin-cli: write error: " << e.reason << '\n';
        return kWriteErrorStatus;
    }
}
