#include "sharp_picture.h"

#include <QEvent>
#include <QLabel>

namespace tevrin {

namespace {

class SharpPicture : public QObject {
public:
    SharpPicture(QLabel &label, PictureDrawer draw) : QObject(&label), label(label), draw(std::move(draw))
    {
        label.installEventFilter(this);
        Redraw();
    }

    void Redraw()
    {
        const qreal ratio = label.devicePixelRatioF();
        if (label.pixmap().isNull() || label.pixmap().devicePixelRatio() != ratio)
            label.setPixmap(draw(ratio));
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::ScreenChangeInternal)
            Redraw();
        return false;
    }

private:
    QLabel &label;
    const PictureDrawer draw;
};

} // namespace

void ShowSharpPicture(QLabel &label, PictureDrawer draw)
{
    new SharpPicture(label, std::move(draw));
}

} // namespace tevrin
