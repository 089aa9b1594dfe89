// Both windows on a real X server (run under xvfb-run): the frame hints that a
// window manager reads, and the web link with a launcher that finds no browser.
#include "Uabout.h"
#include "Umain.h"
#include "window_fixture.h"

#include <QFile>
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

FrameHints FrameHintsOf(const QWidget &window)
{
    xcb_connection_t *connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    static const char kName[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, true, sizeof kName - 1, kName), nullptr), free);
    if (!atom)
        return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, false, static_cast<xcb_window_t>(window.winId()),
                                                atom->atom, atom->atom, 0, 5),
                               nullptr),
        free);
    if (!property || xcb_get_property_value_length(property.get()) < 3 * 4)
        return {};
    const auto *hints = static_cast<const uint32_t *>(xcb_get_property_value(property.get()));
    return {hints[1], hints[2]};
}

} // namespace

class TestX11Desktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void framesOfferNoResizing();
    void linkWithoutBrowserStaysQuiet();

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

QTEST_MAIN(TestX11Desktop)
#include "test_x11_desktop.moc"
