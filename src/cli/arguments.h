#pragma once
// tevrin-cli's command line: the case's options and what to do with the case.

#include "case_file.h"

#include <QStringList>

#include <cstdint>
#include <optional>
#include <string>

namespace tevrin::cli {

// Bad usage: an unknown option, a missing value, options that do not go together.
struct UsageError {
    std::string text;
};

struct Command {
    CaseOptions caseOptions;
    bool json = false;
    bool select = false;
    bool allTypes = false; // --rafter-type all: select over every type
    std::optional<std::int32_t> minThickness; // timber selection's limits, mm
    std::optional<double> maxHeightRatio;
    std::optional<std::string> batchFile;
    std::optional<QString> noteDir; // where a batch line's notes go; the current directory when not given
    bool help = false;
    bool version = false;
};

// arguments as QCoreApplication::arguments() gives them, the program first. Throws UsageError.
Command ParseArguments(const QStringList &arguments);

std::string HelpText();

} // namespace tevrin::cli
