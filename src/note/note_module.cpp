// The note module's two entry points; see note_module.h.
#include "note_module.h"

#include "calculation_note.h"
#include "loaded_module.h"
#include "numbers.h"
#include "runtime_dir.h"
#include "tevrin_version.h"

#include <QGuiApplication>

#include <type_traits>

extern "C" Q_DECL_EXPORT const char *tevrinModuleVersion() { return TEVRIN_MODULE_VERSION; }

extern "C" Q_DECL_EXPORT QCoreApplication *tevrinNoteApplication(int &argc, char **argv)
{
    return tevrin::MakeApplicationQuietly([&] { return new QGuiApplication(argc, argv); });
}

extern "C" Q_DECL_EXPORT void tevrinMakeNote(tevrin::NoteFormat format, const tevrin::FinishedRun &run,
                                             const tevrin::NoteHeader &header, QByteArray &content, std::string &error)
{
    // Errors come back as text: an exception does not cross the module's border.
    try {
        content = tevrin::CalculationNoteContent(format, run, header);
        error.clear();
    } catch (const std::exception &e) {
        error = tevrin::ErrorText(e);
    }
}

// The declarations above are the ones the loader resolves.
static_assert(std::is_same_v<decltype(&tevrinModuleVersion), tevrin::ModuleVersion>);
static_assert(std::is_same_v<decltype(&tevrinNoteApplication), tevrin::MakeNoteApplication>);
static_assert(std::is_same_v<decltype(&tevrinMakeNote), tevrin::MakeNote>);
