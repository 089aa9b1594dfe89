#pragma once
// The design scheme of one run, drawn to its geometry: the two spans at the
// run's slope, the supports numbered as in the diagrams, the load, the spans'
// horizontal dimensions in mm and the slope in degrees, lettered А and В.

#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace tevrin {

// Drawing units of the scheme; it scales into any target keeping its proportions.
inline constexpr QSize kRunSchemeSize(640, 300);

struct RunSchemeGeometry {
    double spanAMm = 0;  // horizontal, as typed
    double spanBMm = 0;
    double slopeDeg = 0;
    QString spanAText;   // the spans and the slope as typed, for the dimensions
    QString spanBText;
    QString slopeText;
};

void PaintRunScheme(QPainter &painter, const QRectF &target, const RunSchemeGeometry &geometry);

} // namespace tevrin
