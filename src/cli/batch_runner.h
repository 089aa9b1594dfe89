#pragma once
// tevrin-cli --batch: every line a case, answered in the lines' order.

#include "arguments.h"
#include "cli_note.h"

#include <QString>

namespace tevrin::cli {

// Runs the batch and returns the exit status: the worst of its lines'. Throws
// BatchInputError when the batch cannot be opened or read, WriteError when
// standard output fails.
int RunBatch(const Command &command, const QString &catalogPath, char separator, NoteWriter &notes);

} // namespace tevrin::cli
