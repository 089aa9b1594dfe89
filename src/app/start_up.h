#pragma once
// The program's start-up: work begun on another thread before the application
// object exists, then the application's title, style, icon and standard texts,
// the main window shown and the About window made hidden.

#include "Uabout.h"
#include "Umain.h"

#include <QApplication>
#include <QString>

#include <functional>
#include <future>
#include <memory>

namespace tevrin {

struct ProgramWindows {
    ProgramWindows(QChar decimalSeparator, std::function<QString()> catalogPath);

    TFTevrin FTevrin;
    TFAbout FAbout; // made after the main window, as start-up orders them
};

// Started before the application object: the font configuration loaded, then
// the catalog at catalogPath parsed, on another thread while the application
// connects to the display and the windows are built; the windows need fonts
// first and the catalog only when they fill their lists.
std::future<void> PrepareStart(const QString &catalogPath);

// The application object; where XDG_RUNTIME_DIR is unset, Qt says nothing of it.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv);

// Throws as making the windows does.
std::unique_ptr<ProgramWindows> StartProgram(std::function<QString()> catalogPath);

} // namespace tevrin
