#pragma once
// The bending moment, shear and axial force diagrams of the rafter, painted with
// QPainter on any device: a widget, a PDF or print page, an SVG. Lengths run along
// the slope from the lower end, left to right; the moment is drawn on the side of
// the stretched fibre (sagging below the axis), the shear and the axial force
// positive above it.

#include "beam_diagrams.h"

#include <QSize>
#include <QString>

#include <vector>

class QPainter;
class QRectF;

namespace tevrin {

enum class DiagramKind { Moment, Shear, Axial };

// The diagram's own size, in the units its fonts are sized in; it is scaled
// to fit whatever rectangle it is painted into, keeping its proportions.
inline constexpr QSize kBeamDiagramSize(640, 260);

// «Эпюра M», «Эпюра Q» or «Эпюра N» with its values: over the middle support and
// the span maxima with their positions for M, each span's end values and the three
// reactions across the rafter for Q, the value at each support for N. Numbers are
// written with separator, in the painter's font family.
// Whether the drawing carries its caption: a document that captions it does not.
enum class DiagramTitle { Drawn, Left };

void PaintBeamDiagram(QPainter &painter, const QRectF &target, DiagramKind kind, const BeamDiagrams &beam,
                      char separator,
                      DiagramTitle title = DiagramTitle::Drawn);

// The diagram's title, «Эпюра M», «Эпюра Q» or «Эпюра N».
QString BeamDiagramTitle(DiagramKind kind);
// The title with the unit of the values: «Эпюра M, кг·м».
QString BeamDiagramCaption(DiagramKind kind);

// What the diagrams show and how they are read: the load, where x starts, the moment's side.
QString BeamDiagramConventions();

// The values a diagram is labelled with, named, for a table beside it.
struct DiagramValue {
    QString name;
    QString value; // with its unit
};
std::vector<DiagramValue> BeamDiagramValues(DiagramKind kind, const BeamDiagrams &beam, char separator);

} // namespace tevrin
