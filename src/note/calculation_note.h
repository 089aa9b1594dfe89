#pragma once
// The calculation note (расчетная записка) of one finished run: every input it
// read, the profile rows and Ry, the loads, the statics and the section check
// with each formula written out, and the report. Made from the run's own records.

#include "note_file.h"
#include "run.h"

#include <QString>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

namespace tevrin {

// A self-contained HTML page: the design scheme is embedded as a data: URI.
QString CalculationNoteHtml(const FinishedRun &run, const NoteHeader &header);

// The note as a document, with the picture of the scheme as its resource.
std::unique_ptr<QTextDocument> CalculationNoteDocument(const FinishedRun &run, const NoteHeader &header);

// The note on the pages of a printer or a PDF writer, each page stamped.
void PrintCalculationNote(const FinishedRun &run, const NoteHeader &header, QPagedPaintDevice &device);

// The note's file content in the format. Throws Error.
QByteArray CalculationNoteContent(NoteFormat format, const FinishedRun &run, const NoteHeader &header);

// Writes the note whole or not at all: a failure keeps any old file and throws
// Error naming the file and the reason.
void WriteCalculationNote(const QString &path, NoteFormat format, const FinishedRun &run, const NoteHeader &header);

} // namespace tevrin
