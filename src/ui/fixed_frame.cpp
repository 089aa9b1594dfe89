#include "fixed_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#endif

namespace tevrin {

namespace {

#if QT_CONFIG(xcb)
// The Motif window manager hints, which X11 window managers read for the frame.
enum : uint32_t {
    kHintFunctions = 1 << 0,
    kHintDecorations = 1 << 1,
    kFunctionMove = 1 << 2,
    kFunctionMinimise = 1 << 3,
    kFunctionClose = 1 << 5,
    kDecorationBorder = 1 << 1,
    kDecorationTitle = 1 << 3,
    kDecorationMenu = 1 << 4,
    kDecorationMinimise = 1 << 5,
};

void WriteFixedFrameHints(const QWidget &window)
{
    // The offscreen platform answers as X11 too, without an X server behind it.
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb" || !x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    static const char kName[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, sizeof kName - 1, kName), nullptr);
    if (!atom)
        return;
    // Flags, functions, decorations, input mode, status.
    const std::array<uint32_t, 5> hints = {kHintFunctions | kHintDecorations,
                                           kFunctionMove | kFunctionMinimise | kFunctionClose,
                                           kDecorationBorder | kDecorationTitle | kDecorationMenu | kDecorationMinimise,
                                           0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()), atom->atom,
                        atom->atom, 32, hints.size(), hints.data());
    xcb_flush(connection);
    std::free(atom);
}
#endif

class FixedFrame : public QObject {
public:
    using QObject::QObject;

protected:
    // A shown window has its native window, not yet mapped: the hints are read at mapping.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
#if QT_CONFIG(xcb)
        if (event->type() == QEvent::Show)
            WriteFixedFrameHints(*static_cast<QWidget *>(watched));
#else
        Q_UNUSED(watched);
        Q_UNUSED(event);
#endif
        return false;
    }
};

} // namespace

void KeepFrameFixed(QWidget &window)
{
    window.installEventFilter(new FixedFrame(&window));
}

} // namespace tevrin
