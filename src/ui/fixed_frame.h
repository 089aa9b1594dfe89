#pragma once
// A window of fixed size that says so to the window manager.

class QWidget;

namespace tevrin {

// Whenever window is shown, its frame hints offer no resizing and no maximising.
// Qt's own X11 frame hints always offer resizing, even with the minimum and the
// maximum size equal, so there they are written anew; elsewhere the window
// flags and the fixed size say enough.
void KeepFrameFixed(QWidget &window);

} // namespace tevrin
