#pragma once
// Pictures drawn for the screen's own pixels, so they stay sharp at any scale.

#include <QPixmap>

#include <functional>

class QLabel;

namespace tevrin {

// The picture of a given size in device-independent pixels, drawn at a device pixel ratio.
using PictureDrawer = std::function<QPixmap(qreal devicePixelRatio)>;

// Shows in label the picture that draw makes for the label's device pixel ratio,
// and draws it anew when the label comes to a screen of another ratio.
void ShowSharpPicture(QLabel &label, PictureDrawer draw);

} // namespace tevrin
