#pragma once
// Printing as a module that the window loads with its first print: Qt Print
// Support is the largest library a start of the window would otherwise load,
// for a command that most starts never use. The module exports this function
// by this name.

#include <functional>

class QPagedPaintDevice;
class QString;
class QWidget;

namespace tevrin {

// File name of the module, beside the executable.
inline const char *const kPrintModuleFile = "tevrin-print.so";

// "tevrinPrint": the print dialog over parent for a document of this name
// (a printed PDF's title); once a printer is chosen there, print draws on it.
using PrintThroughDialog = void (*)(QWidget *parent, const QString &documentName,
                                    const std::function<void(QPagedPaintDevice &)> &print);
inline const char *const kPrintThroughDialogName = "tevrinPrint";

} // namespace tevrin
