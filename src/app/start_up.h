#pragma once
// The program's start-up once its application object exists: the application's
// title, icon and standard texts, then the main window shown and the About
// window made hidden.

#include "Uabout.h"
#include "Umain.h"

#include <QString>

#include <functional>
#include <memory>

namespace tevrin {

struct ProgramWindows {
    ProgramWindows(QChar decimalSeparator, std::function<QString()> catalogPath);

    TFTevrin FTevrin;
    TFAbout FAbout; // made after the main window, as start-up orders them
};

// Throws as making the windows does.
std::unique_ptr<ProgramWindows> StartProgram(std::function<QString()> catalogPath);

} // namespace tevrin
