#include "program_icon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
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
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, pixmap.rect(), mode, state);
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
