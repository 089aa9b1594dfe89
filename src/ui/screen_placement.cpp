#include "screen_placement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tevrin {

QPoint CentredTopLeft(QSize frameSize, const QRect &available)
{
    const int left = available.left() + (available.width() - frameSize.width()) / 2;
    const int top = available.top() + (available.height() - frameSize.height()) / 2;
    return {std::max(left, available.left()), std::max(top, available.top())};
}

void PlaceCentredOnScreen(QWidget &window)
{
    const QWidget *owner = window.parentWidget() ? window.parentWidget()->window() : &window;
    window.move(CentredTopLeft(window.frameGeometry().size(), owner->screen()->availableGeometry()));
}

} // namespace tevrin
