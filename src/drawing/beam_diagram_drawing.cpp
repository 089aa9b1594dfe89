#include "beam_diagram_drawing.h"

#include "number_format.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace tevrin {

namespace {

// The drawing's own coordinates: the title, the plot, then the beam with its supports below it.
const qreal kWidth = kBeamDiagramSize.width();
const qreal kLeft = 48;
const qreal kRight = kWidth - 48;
const qreal kTitleBaseline = 16;
const qreal kPlotTop = 44;
const qreal kMomentPlotBottom = 168; // room below for a span maximum's value and position
const qreal kShearPlotBottom = 186;
const qreal kBeamY = 206;
const qreal kSupportBaseline = 232;
const qreal kSpanBaseline = 252;
const qreal kHatchStep = 6;
const int kLabelPixels = 11;
const int kTitlePixels = 13;

QString Number(long double value, int decimals, char separator)
{
    return QString::fromStdString(FormatReportNumber(value, decimals, separator));
}

QString Moment(long double value, char separator)
{
    return Number(value, 1, separator) + QStringLiteral(" кг·м");
}

QString Force(long double value, char separator)
{
    return Number(value, 1, separator) + QStringLiteral(" кг");
}

QString Length(long double value, char separator)
{
    return Number(value, 3, separator) + QStringLiteral(" м");
}

enum class Anchor { Left, Centre, Right };

// Text kept within the drawing's width.
void Label(QPainter &painter, qreal x, qreal baseline, const QString &text, Anchor anchor)
{
    const qreal width = QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
    qreal left = anchor == Anchor::Left ? x : anchor == Anchor::Centre ? x - width / 2 : x - width;
    left = std::clamp(left, 2.0, std::max(2.0, kWidth - 2 - width));
    painter.drawText(QPointF(left, baseline), text);
}

// Along the slope to the drawing's x.
struct Abscissa {
    qreal scale;
    qreal operator()(long double along) const { return kLeft + qreal(along) * scale; }
};

Abscissa AbscissaOf(const BeamDiagrams &beam)
{
    const qreal length = qreal(beam.spans[1].start) + beam.spans[1].length;
    return {length > 0 ? (kRight - kLeft) / length : 0};
}

std::array<qreal, 3> SupportsAlong(const BeamDiagrams &beam)
{
    return {0, beam.spans[1].start, qreal(beam.spans[1].start) + beam.spans[1].length};
}

// An end support beside a span of zero length shares the middle one's place
// and is not named again; its reaction is 0.
std::array<bool, 3> SupportsNamed(const BeamDiagrams &beam)
{
    return {beam.spans[0].length > 0, true, beam.spans[1].length > 0};
}

// The beam under the plot: its line, a hinge at each support, a guide up through
// the plot, and each span's length along the slope.
void PaintBeam(QPainter &painter, const BeamDiagrams &beam, const Abscissa &x, char separator)
{
    const std::array<qreal, 3> supports = SupportsAlong(beam);
    painter.setPen(QPen(Qt::gray, 0.6, Qt::DashLine));
    for (qreal along : supports)
        painter.drawLine(QPointF(x(along), kPlotTop - 6), QPointF(x(along), kBeamY));
    painter.setPen(QPen(Qt::black, 2));
    painter.drawLine(QPointF(x(0), kBeamY), QPointF(x(supports[2]), kBeamY));
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    for (qreal along : supports) {
        const QPointF apex(x(along), kBeamY);
        painter.drawPolygon(QPolygonF{apex, apex + QPointF(-6, 10), apex + QPointF(6, 10)});
    }
    static const char *const kSpanNames[] = {"lА = ", "lВ = "};
    for (std::size_t i = 0; i < beam.spans.size(); ++i) {
        const SpanForces &span = beam.spans[i];
        if (span.length > 0)
            Label(painter, x(span.start + span.length / 2.0L), kSpanBaseline,
                  QString::fromUtf8(kSpanNames[i]) + Length(span.length, separator), Anchor::Centre);
    }
}

// Thin ordinates inside the diagram's area, then its outline and the axis.
void PaintArea(QPainter &painter, const QPainterPath &area, qreal axisY)
{
    // Each ordinate is cut to the area itself rather than clipped: an SVG writer may drop a clip.
    painter.setPen(QPen(Qt::darkGray, 0.5));
    const qreal kStripWidth = 0.02;
    for (qreal at = kLeft; at <= kRight; at += kHatchStep) {
        QPainterPath strip;
        strip.addRect(QRectF(at - kStripWidth / 2, kPlotTop - 20, kStripWidth, kBeamY - kPlotTop + 20));
        const QRectF ordinate = area.intersected(strip).boundingRect();
        if (ordinate.height() > 0)
            painter.drawLine(QPointF(at, ordinate.top()), QPointF(at, ordinate.bottom()));
    }
    painter.setPen(QPen(Qt::black, 1.4));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(area);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(QPointF(kLeft, axisY), QPointF(kRight, axisY));
}

void PaintMoment(QPainter &painter, const BeamDiagrams &beam, char separator)
{
    const Abscissa x = AbscissaOf(beam);
    const long double hogging = beam.supportMoment;
    long double sagging = 0;
    for (const SpanForces &span : beam.spans)
        sagging = std::max<long double>(sagging, span.maxMoment);
    const long double range = hogging + sagging > 0 ? hogging + sagging : 1;
    const qreal scale = (kMomentPlotBottom - kPlotTop) / qreal(range);
    const qreal axisY = kPlotTop + qreal(hogging) * scale;
    const auto y = [&](long double moment) { return axisY + qreal(moment) * scale; };

    // Each span's moment is a parabola: one quadratic curve through its ends,
    // its control point where the end tangents meet.
    QPainterPath area;
    for (const SpanForces &span : beam.spans) {
        if (span.length <= 0)
            continue;
        const long double mid = span.length / 2.0L;
        const QPointF start(x(span.start), y(span.momentAtStart));
        const QPointF end(x(span.start + static_cast<long double>(span.length)), y(MomentAt(span, beam.load, span.length)));
        const QPointF control(x(span.start + mid), 2 * y(MomentAt(span, beam.load, mid)) - (start.y() + end.y()) / 2);
        area.moveTo(start.x(), axisY);
        area.lineTo(start);
        area.quadTo(control, end);
        area.lineTo(end.x(), axisY);
        area.closeSubpath();
    }
    PaintArea(painter, area, axisY);

    if (hogging > 0)
        Label(painter, x(beam.spans[1].start), y(-hogging) - 5, Number(-hogging, 1, separator), Anchor::Centre);
    for (const SpanForces &span : beam.spans) {
        if (span.maxMoment <= 0)
            continue;
        const QPointF peak(x(span.maxMomentAt), y(span.maxMoment));
        painter.drawLine(QPointF(peak.x(), axisY), peak);
        Label(painter, peak.x(), peak.y() + 14, Number(span.maxMoment, 1, separator), Anchor::Centre);
        Label(painter, peak.x(), peak.y() + 27, QStringLiteral("x = ") + Length(span.maxMomentAt, separator),
              Anchor::Centre);
    }
    const std::array<qreal, 3> supports = SupportsAlong(beam);
    const std::array<bool, 3> named = SupportsNamed(beam);
    for (std::size_t i = 0; i < supports.size(); ++i)
        if (named[i])
            Label(painter, x(supports[i]), kSupportBaseline, QString::number(i + 1), Anchor::Centre);
}

void PaintShear(QPainter &painter, const BeamDiagrams &beam, char separator)
{
    const Abscissa x = AbscissaOf(beam);
    struct End {
        qreal along;
        long double shear;
        bool atStart;
    };
    std::vector<End> ends;
    for (const SpanForces &span : beam.spans)
        if (span.length > 0) {
            ends.push_back({span.start, span.shearAtStart, true});
            ends.push_back({qreal(span.start) + span.length, ShearAt(span, beam.load, span.length), false});
        }
    long double top = 0;
    long double bottom = 0;
    for (const End &end : ends) {
        top = std::max(top, end.shear);
        bottom = std::min(bottom, end.shear);
    }
    const long double range = top - bottom > 0 ? top - bottom : 1;
    const qreal scale = (kShearPlotBottom - kPlotTop) / qreal(range);
    const qreal axisY = kPlotTop + qreal(top) * scale;
    const auto y = [&](long double shear) { return axisY - qreal(shear) * scale; };

    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        const End &start = ends[i];
        const End &end = ends[i + 1];
        area.moveTo(x(start.along), axisY);
        area.lineTo(x(start.along), y(start.shear));
        area.lineTo(x(end.along), y(end.shear));
        area.lineTo(x(end.along), axisY);
        area.closeSubpath();
    }
    PaintArea(painter, area, axisY);

    for (const End &end : ends)
        Label(painter, x(end.along) + (end.atStart ? 3 : -3), end.shear >= 0 ? y(end.shear) - 4 : y(end.shear) + 13,
              Number(end.shear, 1, separator), end.atStart ? Anchor::Left : Anchor::Right);
    const std::array<qreal, 3> supports = SupportsAlong(beam);
    const std::array<bool, 3> named = SupportsNamed(beam);
    for (std::size_t i = 0; i < supports.size(); ++i)
        if (named[i])
            Label(painter, x(supports[i]), kSupportBaseline,
                  QStringLiteral("R%1 = ").arg(i + 1) + Force(beam.reactions[i].perpendicular, separator), Anchor::Centre);
}

// N falls in a straight line from the fixed support at the lower end to 0 at the upper end.
void PaintAxial(QPainter &painter, const BeamDiagrams &beam, char separator)
{
    const Abscissa x = AbscissaOf(beam);
    const std::array<qreal, 3> supports = SupportsAlong(beam);
    const long double lowest = beam.axialForce[0];
    const long double top = std::max<long double>(0, lowest);
    const long double bottom = std::min<long double>(0, lowest);
    const long double range = top - bottom > 0 ? top - bottom : 1;
    const qreal scale = (kShearPlotBottom - kPlotTop) / qreal(range);
    const qreal axisY = kPlotTop + qreal(top) * scale;
    const auto y = [&](long double force) { return axisY - qreal(force) * scale; };

    QPainterPath area;
    area.moveTo(x(0), axisY);
    area.lineTo(x(0), y(lowest));
    area.lineTo(x(supports[2]), axisY);
    area.closeSubpath();
    PaintArea(painter, area, axisY);

    const std::array<bool, 3> named = SupportsNamed(beam);
    for (std::size_t i = 0; i < supports.size(); ++i) {
        if (!named[i] || (i > 0 && beam.axialForce[i] == 0))
            continue;
        const long double force = beam.axialForce[i];
        Label(painter, x(supports[i]) + 3, force >= 0 ? y(force) - 4 : y(force) + 13, Number(force, 1, separator),
              Anchor::Left);
    }
    for (std::size_t i = 0; i < supports.size(); ++i)
        if (named[i])
            Label(painter, x(supports[i]), kSupportBaseline, QString::number(i + 1), Anchor::Centre);
}

} // namespace

QString BeamDiagramTitle(DiagramKind kind)
{
    switch (kind) {
    case DiagramKind::Moment:
        return QStringLiteral("Эпюра M");
    case DiagramKind::Shear:
        return QStringLiteral("Эпюра Q");
    case DiagramKind::Axial:
        break;
    }
    return QStringLiteral("Эпюра N");
}

QString BeamDiagramCaption(DiagramKind kind)
{
    return BeamDiagramTitle(kind) + (kind == DiagramKind::Moment ? QStringLiteral(", кг·м") : QStringLiteral(", кг"));
}

QString BeamDiagramConventions()
{
    return QStringLiteral("Расчетная нагрузка поперек стропильной ноги по обоим пролетам, для N — вдоль нее. "
                          "x отсчитывается по скату от нижней опоры 1; положительный момент растягивает нижние "
                          "волокна и отложен вниз; реакции R — поперек стропильной ноги; продольная сила N "
                          "положительна при растяжении.");
}

void PaintBeamDiagram(QPainter &painter, const QRectF &target, DiagramKind kind, const BeamDiagrams &beam,
                      char separator, DiagramTitle title)
{
    painter.save();
    const qreal scale = std::min(target.width() / kBeamDiagramSize.width(), target.height() / kBeamDiagramSize.height());
    painter.translate(target.center());
    painter.scale(scale, scale);
    painter.translate(-kBeamDiagramSize.width() / 2.0, -kBeamDiagramSize.height() / 2.0);
    painter.setRenderHint(QPainter::Antialiasing);

    QFont font = painter.font();
    font.setPixelSize(kTitlePixels);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    if (title == DiagramTitle::Drawn)
        painter.drawText(QPointF(8, kTitleBaseline), BeamDiagramCaption(kind));
    font.setPixelSize(kLabelPixels);
    font.setBold(false);
    painter.setFont(font);
    PaintBeam(painter, beam, AbscissaOf(beam), separator);
    if (kind == DiagramKind::Moment)
        PaintMoment(painter, beam, separator);
    else if (kind == DiagramKind::Shear)
        PaintShear(painter, beam, separator);
    else
        PaintAxial(painter, beam, separator);
    painter.restore();
}

std::vector<DiagramValue> BeamDiagramValues(DiagramKind kind, const BeamDiagrams &beam, char separator)
{
    const SpanForces &a = beam.spans[0];
    const SpanForces &b = beam.spans[1];
    if (kind == DiagramKind::Moment) {
        const auto maximum = [separator](const SpanForces &span) {
            return Moment(span.maxMoment, separator) + QStringLiteral(" при x = ") + Length(span.maxMomentAt, separator);
        };
        return {{QStringLiteral("M над опорой 2"), Moment(0 - static_cast<long double>(beam.supportMoment), separator)},
                {QStringLiteral("Наибольший M в пролете А"), maximum(a)},
                {QStringLiteral("Наибольший M в пролете В"), maximum(b)}};
    }
    if (kind == DiagramKind::Axial)
        return {{QStringLiteral("N у опоры 1"), Force(beam.axialForce[0], separator)},
                {QStringLiteral("N у опоры 2"), Force(beam.axialForce[1], separator)},
                {QStringLiteral("N у опоры 3"), Force(beam.axialForce[2], separator)}};
    return {{QStringLiteral("Q в пролете А у опоры 1"), Force(a.shearAtStart, separator)},
            {QStringLiteral("Q в пролете А у опоры 2"), Force(ShearAt(a, beam.load, a.length), separator)},
            {QStringLiteral("Q в пролете В у опоры 2"), Force(b.shearAtStart, separator)},
            {QStringLiteral("Q в пролете В у опоры 3"), Force(ShearAt(b, beam.load, b.length), separator)},
            {QStringLiteral("Реакция R1 поперек стропильной ноги"), Force(beam.reactions[0].perpendicular, separator)},
            {QStringLiteral("Реакция R2 поперек стропильной ноги"), Force(beam.reactions[1].perpendicular, separator)},
            {QStringLiteral("Реакция R3 поперек стропильной ноги"), Force(beam.reactions[2].perpendicular, separator)}};
}

} // namespace tevrin
