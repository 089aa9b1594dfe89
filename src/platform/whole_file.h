#pragma once
// A file written whole or not at all, in place of the old one: the note, the
// case file. Qt Core and POSIX only.

#include <QByteArray>
#include <QString>

namespace tevrin {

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
