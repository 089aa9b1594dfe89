#pragma once
// Fonts named for Windows that this system may lack.

#include <QFont>

namespace tevrin {

// The font with its family replaced by the one Qt draws it in: the family itself
// where it is installed, otherwise the stand-in Qt finds for it. Qt searches for a
// missing family's stand-in again for every size and style drawn, through
// fontconfig's substitution, about half a millisecond each; named once, the
// stand-in is matched directly.
QFont WithFamilyAsDrawn(QFont font);

// Loads the system's font configuration, the first thing Qt's font database
// does when a window first needs a font: on this system about as long as the
// rest of building the main window. The start-up begins it on another thread
// while the application connects to the display, and calls it again on the
// main thread before the first font, which waits for that load to end instead
// of starting one of its own. Any thread may call it, at any time; it loads once.
void LoadFontConfiguration();

} // namespace tevrin
