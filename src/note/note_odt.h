#pragma once
// The OpenDocument text of a note: what Qt's writer makes of the note's
// document, completed with what it cannot write. Each page carries the frame
// and the title block in its footer (the full block on the first page, the
// short one after, the sheet's number a field), and each drawing is its SVG
// with the picture Qt wrote as the fallback.

#include "note_diagrams.h"
#include "note_pages.h"

#include <QByteArray>

#include <vector>

class QTextDocument;

namespace tevrin {

// Marks the paragraphs that keep with the next (headings, labels) before Qt's
// writer writes the document: it writes no such property, so CompleteNoteOdt
// sets it on the paragraph styles of the marked ones.
void MarkKeepsWithNextForOdt(QTextDocument &document);

// The styles.xml of a note: page layout, frame and title blocks; the plain
// stamp for a note without the frame.
QByteArray NoteOdtStyles(const NoteSheets &sheets);

// Throws Error when `written` is not the package Qt's writer makes.
QByteArray CompleteNoteOdt(const QByteArray &written, const NoteSheets &sheets,
                           const std::vector<NoteDrawingFile> &drawings);

} // namespace tevrin
