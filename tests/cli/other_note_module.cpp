// A note module as another build would ship it: only its version differs, and
// it must never be called.
#include <QtGlobal>

#include <cstdlib>

extern "C" Q_DECL_EXPORT const char *tevrinModuleVersion() { return "0.0-other"; }
extern "C" Q_DECL_EXPORT void *tevrinNoteApplication() { std::abort(); }
extern "C" Q_DECL_EXPORT void tevrinMakeNote() { std::abort(); }
