#include "deferred_icon_style.h"

#include <QIconEngine>
#include <QPointer>

#include <algorithm>
#include <optional>

namespace tevrin {

namespace {

// Asked for while a widget is built, shown only in a corner case.
constexpr QStyle::StandardPixmap kMadeWhenDrawn[] = {
    QStyle::SP_ToolBarHorizontalExtensionButton, // a menu bar's or a tool bar's overflow arrow
    QStyle::SP_ToolBarVerticalExtensionButton,
};

// A style's standard icon, made the first time it is drawn or measured.
class MadeWhenDrawn : public QIconEngine {
public:
    MadeWhenDrawn(QStyle *style, QStyle::StandardPixmap icon) : style(style), icon(icon) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().pixmap(size, mode, state);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return Made().pixmap(size, scale, mode, state);
    }

    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Made().actualSize(size, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Made().availableSizes(mode, state);
    }

    QIconEngine *clone() const override { return new MadeWhenDrawn(*this); }

private:
    QIcon &Made()
    {
        // None once the style is gone.
        if (!made)
            made = style ? style->standardIcon(icon) : QIcon();
        return *made;
    }

    QPointer<QStyle> style;
    QStyle::StandardPixmap icon;
    std::optional<QIcon> made;
};

} // namespace

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // An option and a widget live only for this call: an icon asked for with an
    // option is made now; these arrows look the same for every widget.
    if (option || std::find(std::begin(kMadeWhenDrawn), std::end(kMadeWhenDrawn), icon) == std::end(kMadeWhenDrawn))
        return QProxyStyle::standardIcon(icon, option, widget);
    return QIcon(new MadeWhenDrawn(baseStyle(), icon));
}

} // namespace tevrin
