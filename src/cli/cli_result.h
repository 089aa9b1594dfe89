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
    std::optional<FurtherChecks> further; // with a run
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

// What --select searches: the rafter's own type, or every type; for a timber
// rafter the standard sizes within the limits.
struct SelectionRequest {
    bool allTypes = false;
    TimberLimits timberLimits;
    QString timberSizesPath;
    bool candidatesJson = false; // every candidate's result as JSON, written as each is run
};

struct CliCandidate {
    std::string type; // steel: the type and designation
    std::string marka;
    TimberSize size; // timber
    CaseResult result;
};

struct CliSelection {
    bool timber = false;
    bool allTypes = false;
    std::string type; // the one type searched
    TimberLimits timberLimits;
    std::size_t candidatesRun = 0;
    std::vector<std::string> typesWithoutRows;
    std::vector<std::string> typesOfOtherSteel;
    std::optional<CliCandidate> selected; // the lightest steel, or the smallest timber, that passes
    std::vector<CliCandidate> runnersUp;  // the next ones that pass, in order
    std::string candidatesJson;           // when asked for: the candidates' entries, in the order run
};

// Its note, when asked for, is written by the caller into the selected result.
// Throws Error when the catalog or the timber sizes cannot be read.
CliSelection SelectForCase(const InputCase &inputCase, const SelectionRequest &request);
std::string SelectionJson(const CliSelection &selection);
// What the selection found, in words, before the chosen run's report: the
// choice and the runners-up with the utilisation of every check, and what was not checked.
std::string SelectionSummary(const CliSelection &selection);

} // namespace tevrin::cli
