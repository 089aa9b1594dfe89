#pragma once
// A note on paper: laid out on the device's pages with no paragraph split and
// a heading or a label never last on its page, and each page stamped with the
// note's title and «Лист N из M».

#include <QString>

class QPagedPaintDevice;
class QTextDocument;

namespace tevrin {

// Lays the document out for the device (it becomes the document's paint device)
// and paints every page of it there.
void PrintNotePages(QTextDocument &note, QPagedPaintDevice &device, const QString &stampTitle);

// Starts a new page before a paragraph that would be split between two pages,
// and before a heading or a paragraph ending in a colon that would be the last
// of its page, with the run of such paragraphs it ends. The Qt layout draws the
// line before each page's top on that page too, hidden only by the clip, so a
// split paragraph would give text tools one line twice. The document has a
// page size.
void KeepOnPages(QTextDocument &document);

} // namespace tevrin
