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

// "tevrinMakeNote": the run's note in the format, as the file's content; error
// is left empty, or says why there is none. The caller writes the file, so
// that where it goes is decided beside the program's own checks.
using MakeNote = void (*)(NoteFormat format, const FinishedRun &run, const NoteHeader &header, QByteArray &content,
                          std::string &error);
inline const char *const kMakeNoteName = "tevrinMakeNote";

} // namespace tevrin
