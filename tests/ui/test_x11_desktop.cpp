// Both windows on a real X server (run under xvfb-run): the frame hints that a
// window manager reads, the web link with a launcher that finds no browser, and
// the About window's place.
#include "Uabout.h"
#include "Umain.h"
#include "program_icon.h"
#include "window_fixture.h"

#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QtGui/qguiapplication_platform.h>
#include <QtTest>

#include <xcb/xcb.h>

#include <memory>

namespace {

// Functions and decorations of the Motif window manager hints.
enum : uint32_t {
    kFunctionResize = 1 << 1,
    kFunctionMove = 1 << 2,
    kFunctionMinimise = 1 << 3,
    kFunctionMaximise = 1 << 4,
    kFunctionClose = 1 << 5,
    kDecorationResizeHandle = 1 << 2,
    kDecorationTitle = 1 << 3,
    kDecorationMinimise = 1 << 5,
    kDecorationMaximise = 1 << 6,
};

struct FrameHints {
    uint32_t functions;
    uint32_t decorations;
};

// A window's property as 32-bit items; empty when it is not set.
std::vector<uint32_t> PropertyOf(const QWidget &window, const char *name)
{
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, uint16_t(strlen(name)), name), nullptr),
        free);
    if (!atom)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, static_cast<xcb_window_t>(window.winId()),
                                                atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
                               nullptr),
        free);
    if (!property || property->format != 32)
        return {};
    const auto *items = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    return {items, items + xcb_get_property_value_length(property.get()) / 4};
}

FrameHints FrameHintsOf(const QWidget &window)
{
    const std::vector<uint32_t> hints = PropertyOf(window, "_MOTIF_WM_HINTS");
    if (hints.size() < 3)
        return {};
    return {hints[1], hints[2]};
}

} // namespace

class TestX11Desktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void framesOfferNoResizing();
    void linkWithoutBrowserStaysQuiet();
    void windowManagerGetsTheIcon();
    void aboutWindowIsCentredOnTheScreen();

private:
    TestCatalog catalog;
};

void TestX11Desktop::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == "xcb", "run on X11: QT_QPA_PLATFORM=xcb");
}

void TestX11Desktop::framesOfferNoResizing()
{
    const QString catalogPath = catalog.Path();
    TFTevrin window('.', [catalogPath] { return catalogPath; });
    TFAbout about;
    for (QWidget *shown : {static_cast<QWidget *>(&window), static_cast<QWidget *>(&about)}) {
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const FrameHints hints = FrameHintsOf(*shown);
        QCOMPARE(hints.functions & (kFunctionResize | kFunctionMaximise), 0u);
        QCOMPARE(hints.functions & (kFunctionMove | kFunctionMinimise | kFunctionClose),
                 kFunctionMove | kFunctionMinimise | kFunctionClose);
        QCOMPARE(hints.decorations & (kDecorationResizeHandle | kDecorationMaximise), 0u);
        QCOMPARE(hints.decorations & (kDecorationTitle | kDecorationMinimise), kDecorationTitle | kDecorationMinimise);
    }
}

// The desktop's launcher is there but finds no browser, and says so on its standard error.
void TestX11Desktop::linkWithoutBrowserStaysQuiet()
{
    QTemporaryDir launcherDir;
    const QString asked = launcherDir.filePath("asked");
    QFile launcher(launcherDir.filePath("xdg-open"));
    QVERIFY(launcher.open(QIODevice::WriteOnly));
    launcher.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n"
                                  "echo \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n")
                       .arg(asked)
                       .toUtf8());
    launcher.close();
    launcher.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(launcherDir.path()) + ":/usr/bin:/bin");
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");

    TFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    const QByteArray printed = StandardErrorOf([&] {
        QTest::mouseClick(Find(about, "Label2"), Qt::LeftButton);
        QTRY_VERIFY(QFile::exists(asked));
        QTest::qWait(200);
    });
    QCOMPARE(printed, QByteArray());
    QVERIFY(about.isVisible());
}

void TestX11Desktop::windowManagerGetsTheIcon()
{
    QApplication::setWindowIcon(tevrin::ProgramIcon());
    TFAbout window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // _NET_WM_ICON: width, height, then that many ARGB pixels, for each size.
    const std::vector<uint32_t> icon = PropertyOf(window, "_NET_WM_ICON");
    QList<int> widths;
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const uint32_t width = icon[at], height = icon[at + 1];
        QCOMPARE(height, width);
        QVERIFY(at + 2 + std::size_t(width) * height <= icon.size());
        const auto pixels = icon.begin() + std::ptrdiff_t(at + 2);
        const auto opaque = std::count_if(pixels, pixels + std::ptrdiff_t(width * height),
                                          [](uint32_t argb) { return (argb >> 24) == 0xff; });
        // The drawing, not an empty square: a good part of it is solid.
        QVERIFY2(opaque >= qsizetype(width * height / 4), qPrintable(QString::number(width)));
        widths << int(width);
        at += 2 + std::size_t(width) * height;
    }
    QVERIFY2(widths.contains(16) && widths.contains(32), qPrintable(QDebug::toString(widths)));
    QApplication::setWindowIcon(QIcon());
}

// Shown from the main window, each time. Without a window manager X11 tells Qt of
// no frame, and a dialog then places itself off centre by a frame Qt guesses.
void TestX11Desktop::aboutWindowIsCentredOnTheScreen()
{
    const QString catalogPath = catalog.Path();
    TFTevrin window('.', [catalogPath] { return catalogPath; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TFAbout about;
    window.SetAboutWindow(&about);
    for (int shown = 0; shown < 2; ++shown) {
        QPoint offCentre;
        QTimer::singleShot(0, [&] {
            offCentre = about.frameGeometry().center() - about.screen()->availableGeometry().center();
            about.close();
        });
        QTest::mouseClick(Find(window, "Button2"), Qt::LeftButton);
        QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2 px off centre").arg(offCentre.x()).arg(offCentre.y())));
    }
}

QTEST_MAIN(TestX11Desktop)
#include "test_x11_desktop.moc"
