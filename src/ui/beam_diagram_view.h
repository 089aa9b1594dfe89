#pragma once
// A widget that shows one diagram of the rafter's beam, scaled to its size.

#include "beam_diagram_drawing.h"

#include <QWidget>

#include <optional>

class BeamDiagramView : public QWidget {
    Q_OBJECT

public:
    explicit BeamDiagramView(QWidget *parent = nullptr);

    void SetDiagram(tevrin::DiagramKind kind, const tevrin::BeamDiagrams &beam, char separator);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Shown {
        tevrin::DiagramKind kind;
        tevrin::BeamDiagrams beam;
        char separator;
    };
    std::optional<Shown> shown;
};
