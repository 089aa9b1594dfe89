#pragma once
// A module beside the executable's real path (the note, printing), loaded with
// its first use and checked before any of its functions is called: a module of
// another build takes records of another layout.

#include <QLibrary>
#include <QString>

namespace tevrin {

// Every module exports this function: the TEVRIN_MODULE_VERSION it was built as.
using ModuleVersion = const char *(*)();
inline const char *const kModuleVersionName = "tevrinModuleVersion";

class LoadedModule {
public:
    // fileName: beside the executable; what: what the module is, as a fault
    // names it («модуль записки Tevrin»). Loads nothing yet.
    LoadedModule(const char *fileName, const char *what);

    // The exported function of that name, once the module is loaded and its
    // version is this program's. Throws Error naming the module's path and the fault.
    QFunctionPointer Resolve(const char *name);

private:
    QString path;
    QString what;
    QLibrary library;
    bool checked = false;
};

} // namespace tevrin
