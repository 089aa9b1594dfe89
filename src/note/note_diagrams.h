#pragma once
// «Эпюра M», «Эпюра Q» and «Эпюра N» of the calculation note: the diagrams of the
// run's beam with a table of their values, drawn as vector graphics.

#include "run.h"
#include "run_scheme.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QTextDocument;

namespace tevrin {

// How the section's drawings reach its page.
enum class NoteDrawings {
    Inline,    // an HTML file: each drawing as SVG markup in the page itself
    Resources, // a QTextDocument: image names that AddNoteDiagrams makes drawable
};

// The design scheme of the run, as the drawings of the section reach the page.
QString NoteSchemeHtml(const FinishedRun &run, NoteDrawings drawings);
// The run's geometry as the scheme draws it, the dimensions as typed.
RunSchemeGeometry RunSchemeGeometryOf(const FinishedRun &run);

// The section's HTML: a heading per diagram, the drawing and its values.
QString NoteDiagramsHtml(const FinishedRun &run, NoteDrawings drawings);

// Makes the drawings of NoteDiagramsHtml and NoteSchemeHtml(run, Resources) drawable in the
// document: painted as vectors wherever it is laid out (print, PDF), and an
// image resource of each for writers that take pictures only.
void AddNoteDiagrams(QTextDocument &document, const FinishedRun &run);

// Each drawing that AddNoteDiagrams adds, as an SVG file, by its image's name.
struct NoteDrawingFile {
    QString imageName;
    QByteArray svg;
};
std::vector<NoteDrawingFile> NoteDrawingFiles(const FinishedRun &run);

} // namespace tevrin
