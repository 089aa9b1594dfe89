#include "program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <memory>

namespace tevrin {

namespace {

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
