#pragma once
// What names a calculation note and how it reaches its file; Qt Core only, so
// that a program may check a note's name without loading the note writer.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <string>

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

// UTF-8 text as typed: a byte order mark at its start is one of its characters,
// which a plain conversion would drop unseen.
QString TextAsTyped(const std::string &utf8);

// The title block's fields hold at most this many characters: a title, not a text.
inline constexpr int kMaxTitleBlockCharacters = 500;

// Why a title-block field cannot be taken, or none: a control character, or
// longer than kMaxTitleBlockCharacters.
struct TextFault {
    std::string english; // for tevrin-cli
    QString russian;     // for the window
};
std::optional<TextFault> TitleBlockFieldFault(const QString &text);

// Replaces a regular file (or makes a new one) with content whole or not at all
// (a short write fails too); what is not a regular file, or is read-only, is refused;
// a failure keeps the old file and throws Error naming the file and the reason.
// The path is the user's own: a link there leads to the file replaced.
void WriteWholeFile(const QString &path, const QByteArray &content);

// A directory held open: what is written under it stays under it, whatever is
// renamed or swapped for a link after it was opened.
class DirectoryHandle {
public:
    // Throws Error naming the directory and why it cannot be opened.
    explicit DirectoryHandle(const QString &path);
    ~DirectoryHandle();
    DirectoryHandle(const DirectoryHandle &) = delete;
    DirectoryHandle &operator=(const DirectoryHandle &) = delete;

    const QString &Path() const { return path; }

    // WriteWholeFile for a relative path below the directory: each directory on
    // the way is opened without following a link, and the file is made under a
    // temporary name in its own directory and renamed into place there, so a
    // link at the name or on the way is never followed. Throws Error as
    // WriteWholeFile does.
    void WriteWholeFile(const QString &relative, const QByteArray &content) const;

private:
    QString path;
    int descriptor = -1;
};

// Throws Error naming the file that could not be written and why.
[[noreturn]] void CannotWrite(const QString &path, const QString &reason);

} // namespace tevrin
