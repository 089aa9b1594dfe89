// A font named for Windows, given the family Qt draws it in: found once, it
// draws exactly as the name it stands for, in every size and style derived from it.
#include "stand_in_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

QImage Drawn(const QFont &font)
{
    QImage image(240, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Пролет A, мм α q 4000"));
    return image;
}

QFont Italic(QFont font)
{
    font.setItalic(true);
    font.setPixelSize(14);
    return font;
}

} // namespace

class TestStandInFont : public QObject {
    Q_OBJECT

private slots:
    void drawsAsTheNamedFont_data();
    void drawsAsTheNamedFont();
    void installedFamilyStays();
};

void TestStandInFont::drawsAsTheNamedFont_data()
{
    QTest::addColumn<QFont>("font");
    QFont condensed(QStringLiteral("MS Sans Serif"));
    condensed.setStyleHint(QFont::SansSerif);
    condensed.setPixelSize(11);
    condensed.setStretch(85);
    QTest::newRow("condensed, pixels") << condensed;
    QFont points(QStringLiteral("MS Sans Serif"));
    points.setStyleHint(QFont::SansSerif);
    points.setPointSize(8);
    points.setStretch(85);
    QTest::newRow("condensed, points") << points;
    QFont missing(QStringLiteral("Tevrin No Such Family"));
    missing.setStyleHint(QFont::Serif);
    missing.setBold(true);
    QTest::newRow("missing, serif, bold") << missing;
}

void TestStandInFont::drawsAsTheNamedFont()
{
    QFETCH(QFont, font);
    const QFont drawn = tevrin::WithFamilyAsDrawn(font);
    QVERIFY(QFontDatabase::hasFamily(drawn.family()));
    const QFontInfo expected(font);
    const QFontInfo actual(drawn);
    QCOMPARE(actual.family(), expected.family());
    QCOMPARE(actual.styleName(), expected.styleName());
    QCOMPARE(actual.pixelSize(), expected.pixelSize());
    QCOMPARE(Drawn(drawn), Drawn(font));
    // A size and style derived from it draw the same as well.
    QCOMPARE(Drawn(Italic(drawn)), Drawn(Italic(font)));
}

void TestStandInFont::installedFamilyStays()
{
    const QString installed = QFontInfo(QFont()).family();
    QFont font(installed);
    font.setPixelSize(11);
    QCOMPARE(tevrin::WithFamilyAsDrawn(font).family(), installed);
    QCOMPARE(tevrin::WithFamilyAsDrawn(font), font);
}

QTEST_MAIN(TestStandInFont)
#include "test_stand_in_font.moc"
