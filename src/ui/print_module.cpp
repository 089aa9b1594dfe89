// The print module's entry point; see print_module.h.
#include "print_module.h"

#include "loaded_module.h"
#include "tevrin_version.h"

#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

extern "C" Q_DECL_EXPORT const char *tevrinModuleVersion() { return TEVRIN_MODULE_VERSION; }

extern "C" Q_DECL_EXPORT void tevrinPrint(QWidget *parent, const QString &documentName,
                                          const std::function<void(QPagedPaintDevice &)> &print)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() == QDialog::Accepted)
        print(printer);
}

// The declarations above are the ones the window resolves.
static_assert(std::is_same_v<decltype(&tevrinModuleVersion), tevrin::ModuleVersion>);
static_assert(std::is_same_v<decltype(&tevrinPrint), tevrin::PrintThroughDialog>);
