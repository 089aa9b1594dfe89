#pragma once
// The picture of the rafter's design scheme shown in the main window and the note.

#include <QPixmap>

class QFont;

namespace tevrin {

// 245 x 218 device-independent pixels drawn at devicePixelRatio, transparent
// where nothing is drawn: the rafter rising over three supports, the load q,
// the spans A and B and the slope angle.
QPixmap DrawDesignScheme(const QFont &font, qreal devicePixelRatio);

} // namespace tevrin
