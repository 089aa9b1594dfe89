#pragma once
// The calculation note (расчетная записка) of one finished run: every input it
// read, the profile rows and Ry, the loads, the statics and the section check
// with each formula written out, and the report. Made from the run's own records.

#include "run.h"

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

namespace tevrin {

struct NoteHeader {
    QString program;     // name and version
    QDateTime madeAt;    // when the run finished
    QString catalogPath; // the catalog file of the run; shown when the run read it
};

enum class NoteFormat { Pdf, Html };

// By the file name's extension: .pdf, or .html / .htm; none for any other.
std::optional<NoteFormat> NoteFormatOf(const QString &path);

// A self-contained HTML page: the design scheme is embedded as a data: URI.
QString CalculationNoteHtml(const FinishedRun &run, const NoteHeader &header);

// The note as a document to print or to write as PDF.
std::unique_ptr<QTextDocument> CalculationNoteDocument(const FinishedRun &run, const NoteHeader &header);

// Writes the note whole or not at all: a failure keeps any old file and throws
// Error naming the file and the reason.
void WriteCalculationNote(const QString &path, NoteFormat format, const FinishedRun &run, const NoteHeader &header);

// Replaces the file with content whole or not at all (a short write fails too);
// a failure keeps the old file and throws Error naming the file and the reason.
void WriteWholeFile(const QString &path, const QByteArray &content);

} // namespace tevrin
