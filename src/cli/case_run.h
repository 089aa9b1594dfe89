#pragma once
// What running a case and writing its result share with the selection: the
// catalog readers of a case, the form the window would hold, the result of a
// run and its JSON.

#include "cli_result.h"
#include "json_writer.h"
#include "profile_catalog.h"

#include <optional>
#include <string>
#include <vector>

namespace tevrin::cli {

struct Readers {
    ProfileCatalog rafter;
    ProfileCatalog lathing;
};

Readers ReadersOf(const InputCase &inputCase);
// The form the window would hold: the designations it shows for the types, unless given.
FormState FormOf(const InputCase &inputCase, Readers &readers);
CaseResult CaseResultOf(RunResult run, char separator);

// A run's result as one JSON object; line, a batch line's number, first.
void WriteResult(JsonWriter &json, const CaseResult &result, std::optional<std::size_t> line = std::nullopt);
// A list of texts as a member.
void WriteTexts(JsonWriter &json, const char *name, const std::vector<std::string> &texts);

} // namespace tevrin::cli
