#pragma once
// Where a window goes on the screen.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tevrin {

// Top-left corner of a frame of frameSize centred in available; a frame too big
// for it keeps its top-left corner, title bar included, on the screen.
QPoint CentredTopLeft(QSize frameSize, const QRect &available);

// Moves window, with its frame where known, to the centre of the screen that its
// parent window is on (its own screen when it has none).
void PlaceCentredOnScreen(QWidget &window);

} // namespace tevrin
