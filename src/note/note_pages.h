#pragma once
// A note on paper: laid out on the device's pages with no paragraph split and
// a heading or a label never last on its page. Each sheet carries a frame and
// the title block of a text document of design documentation (the full one on
// the first sheet, the short one after), or, for a plain note, the note's
// title and «Лист N из M».

#include "note_file.h"

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace tevrin {

// What the sheets say besides the note's text.
struct NoteSheets {
    NoteTitleBlock titleBlock; // its `framed` chooses the frame or the plain stamp
    QString documentName;      // in the first sheet's block
    QString date;              // of the calculation, beside «Разраб.»
    QString plainTitle;        // the plain stamp's title
};

// Lays the document out for the device (it becomes the document's paint device)
// and paints every page of it there.
void PrintNotePages(QTextDocument &note, QPagedPaintDevice &device, const NoteSheets &sheets);

// Starts a new page before a paragraph that would be split between two pages,
// and before a heading or a paragraph ending in a colon that would be the last
// of its page, with the run of such paragraphs it ends. The Qt layout draws the
// line before each page's top on that page too, hidden only by the clip, so a
// split paragraph would give text tools one line twice. The document has a
// page size.
void KeepOnPages(QTextDocument &document);

} // namespace tevrin
