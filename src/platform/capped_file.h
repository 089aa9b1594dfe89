#pragma once
// A file read whole, up to a cap: a case file, the timber sizes, the catalog.

#include <QByteArray>
#include <QString>

#include <functional>

#include <sys/stat.h>

namespace tevrin {

// What ReadCappedFile found: the bytes, or the first fault. Each reader words
// the fault itself.
struct CappedFile {
    enum class Fault { None, CannotOpen, NotRegular, CannotRead, TooLarge };
    Fault fault = Fault::None;
    int error = 0;    // errno of CannotOpen (open or fstat failed) and CannotRead
    QByteArray bytes; // the whole file when there is no fault
};

// Reads the regular file at path when it holds at most maxBytes. Opened
// non-blocking, so a FIFO in the file's place cannot hold the program; the
// cap is held by what is read, not by the size the file claims. opened, if
// given, sees the open file's status before anything else is checked; it may
// change it (a test's view of the file) or throw.
CappedFile ReadCappedFile(const QString &path, qint64 maxBytes,
                          const std::function<void(struct stat &)> &opened = {});

} // namespace tevrin
