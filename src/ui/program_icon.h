#pragma once
// The program's icon, for its windows' title bars and the task bar.

#include <QIcon>

namespace tevrin {

// Drawn from the SVG at whatever size and pixel ratio is asked for.
QIcon ProgramIcon();

} // namespace tevrin
