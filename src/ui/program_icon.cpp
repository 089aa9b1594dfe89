#include "program_icon.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

namespace tevrin {

namespace {

// The sizes handed to the window system, in logical pixels: those of title bars,
// task bars and window switchers. Left to itself Qt would draw 128 pixels too,
// which costs the start more than all these together; views that large take the
// theme's icon that the menu entry names.
constexpr int kWindowIconSizes[] = {16, 24, 32, 48, 64};

// Draws the SVG itself. A QIcon made from the file name would first probe the
// file through every image-format plugin, loading each of them at start-up.
class SvgIconEngine : public QIconEngine {
public:
    explicit SvgIconEngine(std::shared_ptr<QSvgRenderer> svg) : svg(std::move(svg)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        svg->render(painter, rect);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // The window system asks for the same sizes again for each window.
        const QString key = QStringLiteral("tevrin-icon-%1x%2").arg(size.width()).arg(size.height());
        QPixmap pixmap;
        if (QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = QPixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
        painter.end();
        QPixmapCache::insert(key, pixmap);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // The window system takes them in the screen's own pixels.
        const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
        QList<QSize> sizes;
        for (const int size : kWindowIconSizes) {
            const int pixels = qRound(size * ratio);
            sizes.append(QSize(pixels, pixels));
        }
        return sizes;
    }

    QIconEngine *clone() const override { return new SvgIconEngine(svg); }
    QString key() const override { return QStringLiteral("tevrin-svg"); }

private:
    const std::shared_ptr<QSvgRenderer> svg;
};

} // namespace

QIcon ProgramIcon()
{
    auto svg = std::make_shared<QSvgRenderer>(QStringLiteral(":/tevrin.svg"));
    return svg->isValid() ? QIcon(new SvgIconEngine(std::move(svg))) : QIcon();
}

} // namespace tevrin
