#pragma once
// What names a calculation note and how it reaches its file; Qt Core only, so
// that a program may check a note's name without loading the note writer.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tevrin {

// Who and what the note is for, as the user typed it; any may be empty.
struct NoteTitleBlock {
    QString object;       // the building or structure; on every page
    QString organization; // who makes the design
    QString author;       // who made the calculation
    QString checker;      // who checked it
};

struct NoteHeader {
    QString program;     // name and version
    QDateTime madeAt;    // when the run finished
    QString catalogPath; // the catalog file of the run; its name is shown when the run read it
    NoteTitleBlock titleBlock;
};

// The note's title: the HTML page's, the PDF's and the printed document's.
QString NoteTitle(const NoteTitleBlock &titleBlock);

enum class NoteFormat { Pdf, Html, Odt };

// By the file name's extension: .pdf, .html / .htm or .odt; none for any other.
std::optional<NoteFormat> NoteFormatOf(const QString &path);

// Replaces a regular file (or makes a new one) with content whole or not at all
// (a short write fails too); what is not a regular file, or is read-only, is refused;
// a failure keeps the old file and throws Error naming the file and the reason.
void WriteWholeFile(const QString &path, const QByteArray &content);

// Throws Error naming the file that could not be written and why.
[[noreturn]] void CannotWrite(const QString &path, const QString &reason);

} // namespace tevrin
