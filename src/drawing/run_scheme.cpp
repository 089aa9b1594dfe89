#include "run_scheme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace tevrin {

namespace {

const qreal kMargin = 30;        // around the drawing, units
const qreal kDimensionRoom = 70; // below the lowest support: the supports' feet and the dimension line
const qreal kLoadRoom = 40;      // above the rafter: the load's arrows
const qreal kSupportSize = 12;
const int kLabelPixels = 12;
const qreal kPi = 3.14159265358979323846;

void Arrow(QPainter &painter, QPointF tip, QPointF from)
{
    painter.drawLine(from, tip);
    const QPointF along = (tip - from) / std::hypot(tip.x() - from.x(), tip.y() - from.y());
    const QPointF across(-along.y(), along.x());
    painter.drawPolygon(QPolygonF{tip, tip - along * 7 + across * 3, tip - along * 7 - across * 3});
}

// A hinged support under the point: a triangle on a hatched base; a roller has a gap under it.
void Support(QPainter &painter, QPointF at, bool fixed, const QString &number)
{
    const qreal s = kSupportSize;
    painter.drawPolygon(QPolygonF{at, at + QPointF(-s / 2, s), at + QPointF(s / 2, s)});
    const qreal base = at.y() + s + (fixed ? 0 : 4);
    painter.drawLine(QPointF(at.x() - s, base), QPointF(at.x() + s, base));
    if (!fixed)
        painter.drawLine(QPointF(at.x() - s, at.y() + s), QPointF(at.x() + s, at.y() + s));
    for (qreal x = at.x() - s; x < at.x() + s; x += 4)
        painter.drawLine(QPointF(x + 4, base), QPointF(x, base + 4));
    painter.drawText(QRectF(at.x() + s + 4, base - 2, 30, 14), Qt::AlignLeft | Qt::AlignVCenter, number);
}

// A horizontal dimension from x1 to x2 at height y, with its text above the line.
void Dimension(QPainter &painter, qreal x1, qreal x2, qreal y, const QString &text)
{
    painter.drawLine(QPointF(x1, y), QPointF(x2, y));
    for (const qreal x : {x1, x2})
        painter.drawLine(QPointF(x - 4, y + 4), QPointF(x + 4, y - 4)); // the ticks of building drawings
    painter.drawText(QRectF(std::min(x1, x2) - 60, y - 18, std::fabs(x2 - x1) + 120, 16), Qt::AlignCenter, text);
}

} // namespace

void PaintRunScheme(QPainter &painter, const QRectF &target, const RunSchemeGeometry &g)
{
    painter.save();
    const qreal scale = std::min(target.width() / kRunSchemeSize.width(), target.height() / kRunSchemeSize.height());
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-kRunSchemeSize.width() / 2.0, -kRunSchemeSize.height() / 2.0);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(kLabelPixels);
    painter.setFont(font);
    const QPen thin(Qt::black, 1);
    painter.setPen(thin);
    painter.setBrush(Qt::white);

    // The rafter to scale: its horizontal length and rise fit the room left by the labels.
    const double slope = g.slopeDeg * kPi / 180;
    const double length = std::max(g.spanAMm + g.spanBMm, 1.0);
    const double rise = length * std::tan(slope);
    const qreal width = kRunSchemeSize.width() - 2 * kMargin - 40;
    const qreal height = kRunSchemeSize.height() - kMargin - kDimensionRoom - kLoadRoom;
    const double mmToUnits = std::min(width / length, rise > 0 ? height / rise : width / length);
    const qreal left = kMargin + 30 + (width - length * mmToUnits) / 2;
    const qreal bottom = kRunSchemeSize.height() - kDimensionRoom;
    const auto on = [&](double xMm) { return QPointF(left + xMm * mmToUnits, bottom - xMm * std::tan(slope) * mmToUnits); };
    const QPointF p1 = on(0), p2 = on(g.spanAMm), p3 = on(g.spanAMm + g.spanBMm);

    // The load: arrows down onto the rafter, evenly over both spans, and q above them.
    const int arrows = 12;
    for (int i = 0; i <= arrows; ++i) {
        const QPointF at = on(length * i / arrows);
        Arrow(painter, at + QPointF(0, -3), at + QPointF(0, -kLoadRoom + 6));
    }
    painter.drawLine(on(0) + QPointF(0, -kLoadRoom + 6), on(length) + QPointF(0, -kLoadRoom + 6));
    const QPointF middle = on(length / 2) + QPointF(0, -kLoadRoom - 2);
    painter.drawText(QRectF(middle.x() - 10, middle.y() - 14, 20, 14), Qt::AlignCenter, QStringLiteral("q"));

    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(p1, p3);
    painter.setPen(thin);

    // Supports numbered as in the diagrams: 1 at the eaves is the fixed one; a zero span puts
    // two at one place.
    const bool noA = g.spanAMm <= 0, noB = g.spanBMm <= 0;
    Support(painter, p1, true, noA ? QStringLiteral("1, 2") : QStringLiteral("1"));
    if (!noA && !noB)
        Support(painter, p2, false, QStringLiteral("2"));
    Support(painter, p3, false, noB ? QStringLiteral("2, 3") : QStringLiteral("3"));

    // The spans' horizontal dimensions under the lowest support, with lines down to them.
    const qreal dimensionY = bottom + kDimensionRoom - 22;
    for (const QPointF &p : {p1, p2, p3})
        painter.drawLine(QPointF(p.x(), p.y() + kSupportSize + 8), QPointF(p.x(), dimensionY + 6));
    if (!noA)
        Dimension(painter, p1.x(), p2.x(), dimensionY, QStringLiteral("А = ") + g.spanAText);
    if (!noB)
        Dimension(painter, p2.x(), p3.x(), dimensionY, QStringLiteral("В = ") + g.spanBText);

    // The slope: an arc from the horizontal at support 1, and its value.
    if (g.slopeDeg > 0) {
        const qreal r = 45;
        painter.drawLine(p1, p1 + QPointF(r + 15, 0));
        QPainterPath arc;
        arc.arcMoveTo(QRectF(p1.x() - r, p1.y() - r, 2 * r, 2 * r), 0);
        arc.arcTo(QRectF(p1.x() - r, p1.y() - r, 2 * r, 2 * r), 0, g.slopeDeg);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arc);
        painter.drawText(QRectF(p1.x() + r + 4, p1.y() - 18, 90, 16), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("α = ") + g.slopeText + QStringLiteral("°"));
    }
    painter.drawText(QRectF(kMargin, kRunSchemeSize.height() - 18, kRunSchemeSize.width() - 2 * kMargin, 16),
                     Qt::AlignCenter, QStringLiteral("Размеры в мм"));
    painter.restore();
}

} // namespace tevrin
