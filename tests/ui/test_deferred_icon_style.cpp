// The application's style: a menu bar built without loading the image-format
// plugins, and its overflow arrow, once drawn, the system style's own.
#include "deferred_icon_style.h"

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QToolButton>
#include <QtTest>

namespace {

bool ImageFormatPluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class TestDeferredIconStyle : public QObject {
    Q_OBJECT

private slots:
    void menuBarIsBuiltWithoutImagePlugins();
    void iconsDrawAsTheSystemStyles();
};

// First in the process: nothing else has loaded a plugin yet.
void TestDeferredIconStyle::menuBarIsBuiltWithoutImagePlugins()
{
    QApplication::setStyle(new tevrin::DeferredIconStyle);
    QMenuBar menus;
    menus.addMenu(QStringLiteral("&Файл"));
    const auto *arrow = menus.findChild<QToolButton *>();
    QVERIFY(arrow);
    QVERIFY(!arrow->icon().isNull());
    QVERIFY(!ImageFormatPluginsLoaded());
    // Drawn, the arrow is made, from the style's image files.
    QVERIFY(!arrow->icon().pixmap(QSize(16, 16)).isNull());
    QVERIFY(ImageFormatPluginsLoaded());
}

void TestDeferredIconStyle::iconsDrawAsTheSystemStyles()
{
    auto *style = new tevrin::DeferredIconStyle;
    QApplication::setStyle(style);
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_DialogOkButton}) {
        const QIcon deferred = style->standardIcon(which);
        const QIcon own = style->baseStyle()->standardIcon(which);
        QCOMPARE(deferred.availableSizes(), own.availableSizes());
        for (const qreal scale : {1.0, 2.0}) {
            const QPixmap drawn = deferred.pixmap(QSize(16, 16), scale);
            const QPixmap expected = own.pixmap(QSize(16, 16), scale);
            QVERIFY(!drawn.isNull());
            QCOMPARE(drawn.devicePixelRatio(), expected.devicePixelRatio());
            QCOMPARE(drawn.toImage(), expected.toImage());
        }
    }
}

QTEST_MAIN(TestDeferredIconStyle)
#include "test_deferred_icon_style.moc"
