#include "beam_diagram_view.h"

#include <QPainter>

BeamDiagramView::BeamDiagramView(QWidget *parent) : QWidget(parent) {}

void BeamDiagramView::SetDiagram(tevrin::DiagramKind kind, const tevrin::BeamDiagrams &beam, char separator)
{
    shown = Shown{kind, beam, separator};
    update();
}

void BeamDiagramView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (shown)
        tevrin::PaintBeamDiagram(painter, rect(), shown->kind, shown->beam, shown->separator);
}
