#pragma once
// One case of tevrin-cli: the window's inputs given as named options.

#include "run.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tevrin::cli {

// A flag option carries no text; every other option carries one.
using OptionValue = std::optional<std::string>;
using Options = std::vector<std::pair<std::string, OptionValue>>;

// Bad usage: an unknown option, a missing value, a value that names nothing.
struct UsageError {
    std::string text;
};

struct CliCase {
    FormState form;
    QString catalogPath;
    // The designations the window would show after choosing the types, unless given.
    std::optional<std::string> rafterMark;
    std::optional<std::string> lathMark;
    std::optional<QString> notePath; // the calculation note to write, .pdf or .html
};

bool IsFlagOption(const std::string &name);
bool IsCaseOption(const std::string &name);

// The options of one JSON Lines case or case file: keys are the long option names
// without dashes. Throws UsageError naming the key at fault.
Options OptionsOfBatchLine(const QByteArray &line);

// Applies the options, in order, over the window's defaults. Throws UsageError.
CliCase BuildCase(const Options &options, const QString &defaultCatalogPath, char systemSeparator);

// Every input of the form as one line of JSON that OptionsOfBatchLine and BuildCase
// read back to the same form: a case file, and a batch file of one line.
QByteArray CaseJson(const FormState &form);

} // namespace tevrin::cli
