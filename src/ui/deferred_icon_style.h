#pragma once
// The application's style: the system's own, with the standard icons that
// widgets ask for while they are built but seldom show made when first drawn.

#include <QProxyStyle>

namespace tevrin {

// Qt makes a standard icon from image files, and the first one made loads every
// image-format plugin (about 3 ms at start-up). A menu bar asks for its overflow
// arrow as it is built, though the arrow shows only when the menus do not fit.
class DeferredIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace tevrin
