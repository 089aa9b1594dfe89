// tevrin-cli: the window's calculation run from the command line.
#include "arguments.h"
#include "batch_input.h"
#include "batch_runner.h"
#include "cli_note.h"
#include "cli_result.h"
#include "exit_codes.h"
#include "numbers.h"
#include "profile_catalog.h"
#include "standard_output.h"
#include "timber_sizes_file.h"
#include "utf8_locale.h"
#include "tevrin_version.h"

#include <QCoreApplication>
#include <QLocale>

#include <csignal>
#include <exception>
#include <iostream>
#include <memory>

using namespace tevrin;
using namespace tevrin::cli;

namespace {

void PrintReport(const std::vector<ReportLine> &report)
{
    std::string text;
    for (const ReportLine &line : report)
        text += line.text + '\n';
    Print(text);
}

int RunSelect(const InputCase &inputCase, const Command &command, NoteWriter &notes)
{
    try {
        SelectionRequest request;
        request.allTypes = command.allTypes;
        request.timberLimits.minThicknessMm = command.minThickness.value_or(request.timberLimits.minThicknessMm);
        request.timberLimits.maxHeightToThickness =
            command.maxHeightRatio.value_or(request.timberLimits.maxHeightToThickness);
        request.timberSizesPath = TimberSizesPathNextToExecutable();
        request.candidatesJson = command.json;
        CliSelection selection = SelectForCase(inputCase, request);
        CaseResult *chosen = selection.selected ? &selection.selected->result : nullptr;
        if (chosen)
            notes.Write(inputCase, *chosen);
        if (command.json) {
            Print(SelectionJson(selection) + '\n');
        } else {
            Print(SelectionSummary(selection));
            if (chosen) {
                PrintReport(chosen->report);
                if (chosen->noteError)
                    std::cerr << *chosen->noteError << '\n';
            }
        }
        if (!chosen)
            return 1;
        return chosen->noteError ? 2 : 0;
    } catch (const std::exception &e) {
        const std::string text = ErrorBoxText(ErrorText(e));
        if (command.json)
            Print(ErrorJson(text) + '\n');
        else
            std::cerr << text << '\n';
        return 2;
    }
}

int RunSingle(const InputCase &inputCase, bool json, NoteWriter &notes)
{
    CaseResult result = RunCase(inputCase);
    notes.Write(inputCase, result);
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
    // Nothing may end the program unreported: every failure ends in a message and a documented status.
    // A reader that closes the pipe early makes the next write fail, reported as a write error.
    std::signal(SIGPIPE, SIG_IGN);
    PreferUtf8Locale();
    try {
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
                Print(TEVRIN_TITLE "\n" TEVRIN_LICENSE_NOTICE);
                return 0;
            }
            const QString catalogPath = CatalogPathNextToExecutable();
            if (command.batchFile)
                return RunBatch(command, catalogPath, systemSeparator, notes);
            const InputCase inputCase = BuildCase(command.caseOptions, catalogPath, systemSeparator);
            if (command.allTypes && inputCase.form.woodenRafter)
                throw UsageError{"--rafter-type all chooses among steel profiles; a timber rafter has none"};
            if ((command.minThickness || command.maxHeightRatio) && !inputCase.form.woodenRafter)
                throw UsageError{"--min-thickness and --max-height-ratio apply to a timber rafter only"};
            return command.select ? RunSelect(inputCase, command, notes) : RunSingle(inputCase, command.json, notes);
        } catch (const CaseError &e) {
            throw UsageError{OptionErrorText(e)};
        }
    } catch (const UsageError &e) {
        std::cerr << "tevrin-cli: " << e.text << "\nTry 'tevrin-cli --help' for more information.\n";
        return kUsageStatus;
    } catch (const BatchInputError &e) {
        std::cerr << "tevrin-cli: " << e.message << '\n';
        return e.status;
    } catch (const WriteError &e) {
        std::cerr << "tevrin-cli: write error: " << e.reason << '\n';
        return kInputOutputStatus;
    } catch (const std::exception &e) {
        std::cerr << "tevrin-cli: internal error: " << e.what() << '\n';
        return kInternalErrorStatus;
    } catch (...) {
        std::cerr << "tevrin-cli: internal error\n";
        return kInternalErrorStatus;
    }
}
