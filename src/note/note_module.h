#pragma once
// The calculation note as a module that tevrin-cli loads with its first note:
// Qt Gui and the libraries under it take longer to load than a whole run
// without a note. The module exports these two functions by these names.

#include "note_file.h"

#include <string>

class QCoreApplication;

namespace tevrin {

struct FinishedRun;

// File name of the module, beside the executable.
inline const char *const kNoteModuleFile = "tevrin-note.so";

// "tevrinNoteApplication": a new QGuiApplication, which a note's layout needs.
using MakeNoteApplication = QCoreApplication *(*)(int &argc, char **argv);
inline const char *const kMakeNoteApplicationName = "tevrinNoteApplication";

// "tevrinWriteNote": writes the run's note whole or not at all, in the format
// its extension names; error is left empty, or says why nothing was written.
using WriteNoteFile = void (*)(const QString &path, const FinishedRun &run, const NoteHeader &header,
                               std::string &error);
inline const char *const kWriteNoteFileName = "tevrinWriteNote";

} // namespace tevrin
