// Both windows on a scaled screen (run once per QT_SCALE_FACTOR): pictures and the
// icon drawn for the screen's own pixels, and the main window on the screen.
#include "Uabout.h"
#include "Umain.h"
#include "design_scheme.h"
#include "program_icon.h"
#include "screen_placement.h"
#include "window_fixture.h"

#include <QLabel>
#include <QScreen>
#include <QtTest>

class TestScreenScale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void picturesAreDrawnForTheScreen();
    void iconIsDrawnForTheScreen();
    void windowSystemGetsTheIconAtItsSizes();
    void mainWindowIsPlacedOnTheScreen();
    void centredTopLeft_data();
    void centredTopLeft();

private:
    TestCatalog catalog;
    qreal scale = 1;
};

void TestScreenScale::initTestCase()
{
    bool given = false;
    scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    QVERIFY2(given, "run with QT_SCALE_FACTOR set");
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale);
}

void TestScreenScale::picturesAreDrawnForTheScreen()
{
    const auto window = OpenWindow('.', catalog.Path());
    TFAbout about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const struct {
        const QLabel *label;
        QSize size;
    } pictures[] = {{Find<QLabel>(*window, "Image1"), QSize(245, 218)}, {Find<QLabel>(about, "Image1"), QSize(272, 54)}};
    for (const auto &[label, size] : pictures) {
        QCOMPARE(label->pixmap().devicePixelRatio(), scale);
        QCOMPARE(label->pixmap().size(), size * scale);
    }
    // Pixel for pixel the picture drawn at the screen's ratio, not one scaled up from fewer pixels.
    const QImage shown = Find<QLabel>(*window, "Image1")->pixmap().toImage();
    QCOMPARE(shown, tevrin::DrawDesignScheme(window->font(), scale).toImage());
}

void TestScreenScale::iconIsDrawnForTheScreen()
{
    for (const int size : {16, 32, 48}) {
        const QPixmap icon = tevrin::ProgramIcon().pixmap(QSize(size, size), scale);
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.size(), QSize(size, size) * scale);
    }
}

// Title bar to window switcher, in the screen's pixels; not the 128 pixels that
// Qt would otherwise draw at every start.
void TestScreenScale::windowSystemGetsTheIconAtItsSizes()
{
    QList<QSize> expected;
    for (const int size : {16, 24, 32, 48, 64})
        expected << QSize(size, size) * scale;
    const QIcon icon = tevrin::ProgramIcon();
    QCOMPARE(icon.availableSizes(), expected);
    for (const QSize &size : expected)
        QCOMPARE(icon.pixmap(size, 1.0).size(), size);
}

void TestScreenScale::mainWindowIsPlacedOnTheScreen()
{
    const auto window = OpenWindow('.', catalog.Path());
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    QVERIFY(available.contains(frame.topLeft()));
    if (frame.width() <= available.width() && frame.height() <= available.height()) {
        QVERIFY(available.contains(frame));
        // Centred as far as the frame was known when placed: before it is first shown.
        const QSize frameMargins = frame.size() - window->size();
        const QPoint offCentre = frame.center() - available.center();
        QVERIFY(qAbs(offCentre.x()) <= frameMargins.width() / 2 + 1);
        QVERIFY(qAbs(offCentre.y()) <= frameMargins.height() / 2 + 1);
    }
}

void TestScreenScale::centredTopLeft_data()
{
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("fits") << QSize(600, 400) << QRect(0, 0, 1000, 800) << QPoint(200, 200);
    QTest::newRow("fits a second screen") << QSize(600, 400) << QRect(1920, 30, 1000, 800) << QPoint(2120, 230);
    QTest::newRow("too wide") << QSize(1200, 400) << QRect(1920, 30, 1000, 800) << QPoint(1920, 230);
    QTest::newRow("too tall") << QSize(600, 900) << QRect(0, 30, 1000, 800) << QPoint(200, 30);
    QTest::newRow("too big") << QSize(691, 640) << QRect(0, 24, 683, 360) << QPoint(0, 24);
}

void TestScreenScale::centredTopLeft()
{
    QFETCH(QSize, frame);
    QFETCH(QRect, available);
    QFETCH(QPoint, topLeft);
    QCOMPARE(tevrin::CentredTopLeft(frame, available), topLeft);
}

QTEST_MAIN(TestScreenScale)
#include "test_screen_scale.moc"
