#include "design_scheme.h"

#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tevrin {

namespace {

const QSize kSchemeSize(245, 218);

// Apex on the beam, base below it, with the hatched ground line of a hinge.
void DrawSupport(QPainter &painter, QPointF apex)
{
    const qreal halfWidth = 8;
    const qreal height = 13;
    const QPolygonF triangle{apex, apex + QPointF(-halfWidth, height), apex + QPointF(halfWidth, height)};
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(triangle);
    const qreal groundY = apex.y() + height + 2;
    painter.drawLine(QPointF(apex.x() - halfWidth - 3, groundY), QPointF(apex.x() + halfWidth + 3, groundY));
    for (qreal x = apex.x() - halfWidth - 1; x <= apex.x() + halfWidth + 3; x += 4)
        painter.drawLine(QPointF(x, groundY), QPointF(x - 4, groundY + 4));
}

void DrawArrow(QPainter &painter, QPointF tail, QPointF head)
{
    painter.drawLine(tail, head);
    painter.setBrush(Qt::black);
    painter.drawPolygon(QPolygonF{head, head + QPointF(-3, -7), head + QPointF(3, -7)});
}

// A horizontal dimension with tick marks at both ends and its name centred above.
void DrawDimension(QPainter &painter, qreal fromX, qreal toX, qreal y, const QString &name)
{
    painter.drawLine(QPointF(fromX, y), QPointF(toX, y));
    for (qreal x : {fromX, toX})
        painter.drawLine(QPointF(x - 3, y + 3), QPointF(x + 3, y - 3));
    painter.drawText(QRectF(fromX, y - 16, toX - fromX, 14), Qt::AlignCenter, name);
}

// A 14-pixel italic name: the painter's font slanted and enlarged, as a system
// slants a face that has no italic. An italic face or a size of its own would
// cost a font match, and a font file loaded, at start-up.
void DrawItalicName(QPainter &painter, QPointF baselineStart, const QString &name)
{
    const qreal slant = 0.2; // about 11 degrees
    const qreal scale = 14.0 / QFontInfo(painter.font()).pixelSize();
    painter.save();
    painter.translate(baselineStart);
    painter.setTransform(QTransform(scale, 0, -slant * scale, scale, 0, 0), true);
    painter.drawText(QPointF(0, 0), name);
    painter.restore();
}

} // namespace

QPixmap DrawDesignScheme(const QFont &font, qreal devicePixelRatio)
{
    QPixmap scheme(kSchemeSize * devicePixelRatio);
    scheme.setDevicePixelRatio(devicePixelRatio);
    scheme.fill(Qt::transparent);
    QPainter painter(&scheme);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 1));

    // The supports stand in the proportion of the default spans, 4000 : 3000.
    const QPointF lowerEnd(26, 150);
    const QPointF upperEnd(222, 60);
    const qreal middleShare = 4.0 / 7.0;
    const QPointF middle = lowerEnd + (upperEnd - lowerEnd) * middleShare;
    const auto beamY = [&](qreal x) {
        return lowerEnd.y() + (upperEnd.y() - lowerEnd.y()) * (x - lowerEnd.x()) / (upperEnd.x() - lowerEnd.x());
    };

    // Load per metre of horizontal projection: evenly spaced vertical arrows.
    const qreal arrowLength = 30;
    const int arrowCount = 11;
    const qreal arrowStep = (upperEnd.x() - lowerEnd.x()) / (arrowCount - 1);
    painter.drawLine(lowerEnd - QPointF(0, arrowLength + 3), upperEnd - QPointF(0, arrowLength + 3));
    for (int i = 0; i < arrowCount; ++i) {
        const qreal x = lowerEnd.x() + i * arrowStep;
        DrawArrow(painter, QPointF(x, beamY(x) - arrowLength - 3), QPointF(x, beamY(x) - 3));
    }
    DrawItalicName(painter, QPointF(upperEnd.x() - 80, upperEnd.y() - arrowLength - 16), QStringLiteral("q"));

    painter.setPen(QPen(Qt::black, 2.5));
    painter.drawLine(lowerEnd, upperEnd);
    painter.setPen(QPen(Qt::black, 1));
    for (QPointF support : {lowerEnd, middle, upperEnd})
        DrawSupport(painter, support);

    // The slope angle between the horizontal and the rafter at the lower end.
    const qreal slopeDeg = qRadiansToDegrees(qAtan2(lowerEnd.y() - upperEnd.y(), upperEnd.x() - lowerEnd.x()));
    const qreal radius = 40;
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(lowerEnd, lowerEnd + QPointF(radius + 14, 0));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(lowerEnd.x() - radius, lowerEnd.y() - radius, 2 * radius, 2 * radius), 0,
                    qRound(slopeDeg * 16));
    DrawItalicName(painter, QPointF(lowerEnd.x() + radius + 3, lowerEnd.y() - 6), QString(QChar(0x03B1)));

    // Horizontal spans below the supports.
    const qreal dimensionY = 200;
    for (QPointF support : {lowerEnd, middle, upperEnd})
        painter.drawLine(QPointF(support.x(), support.y() + 22), QPointF(support.x(), dimensionY + 5));
    DrawDimension(painter, lowerEnd.x(), middle.x(), dimensionY, QStringLiteral("A"));
    DrawDimension(painter, middle.x(), upperEnd.x(), dimensionY, QStringLiteral("B"));
    return scheme;
}

} // namespace tevrin
