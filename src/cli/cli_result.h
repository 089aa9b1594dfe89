#pragma once
// Running one case of tevrin-cli and writing its result.

#include "case_file.h"
#include "report.h"
#include "selection.h"

#include <optional>
#include <string>
#include <vector>

namespace tevrin::cli {

struct CaseResult {
    std::optional<EmptyInput> empty;
    std::optional<InvalidInput> invalid;
    std::vector<std::string> messages; // informational messages, in the order shown
    std::optional<std::string> error;  // as the error box shows it
    std::optional<FinishedRun> run;
    std::vector<ReportLine> report;
    std::optional<QString> note;          // the calculation note written
    std::optional<std::string> noteError; // why the note asked for was not written
};

// Runs the case; a note it asks for is written by the caller, into the result.
CaseResult RunCase(const InputCase &inputCase);

// 0 both checks pass, 1 a check fails, 2 an empty or out-of-range input, an error
// or a note that could not be written.
int ExitStatus(const CaseResult &result);

// line: a batch line's number, written first as "line".
std::string ResultJson(const CaseResult &result, std::optional<std::size_t> line = std::nullopt);
std::string ErrorJson(const std::string &error, std::optional<std::size_t> line = std::nullopt);

// The lightest designation of the rafter type that passes both checks.
struct CliSelection {
    std::string type;
    std::vector<std::pair<std::string, CaseResult>> candidates; // designation and its result
    std::optional<std::size_t> selected;
};

// Its note, when asked for, is written by the caller into the selected result.
CliSelection SelectForCase(const InputCase &inputCase);
std::string SelectionJson(const CliSelection &selection);

} // namespace tevrin::cli
