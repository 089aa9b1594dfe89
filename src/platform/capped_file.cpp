#include "capped_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tevrin {

CappedFile ReadCappedFile(const QString &path, qint64 maxBytes, const std::function<void(struct stat &)> &opened)
{
    CappedFile file;
    const auto fail = [&file](CappedFile::Fault fault, int error = 0) {
        file.fault = fault;
        file.error = error;
        file.bytes.clear();
        return std::move(file);
    };
    const struct OpenFile {
        int fd;
        ~OpenFile()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } descriptor{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    struct stat status {};
    if (descriptor.fd < 0 || ::fstat(descriptor.fd, &status) != 0)
        return fail(CappedFile::Fault::CannotOpen, errno);
    if (opened)
        opened(status);
    if (!S_ISREG(status.st_mode))
        return fail(CappedFile::Fault::NotRegular);
    // The claimed size and one byte more, to see the end without a second
    // allocation; the claim only sizes the buffer.
    file.bytes.reserve(qsizetype(std::clamp<qint64>(qint64(status.st_size), 0, maxBytes) + 1));
    const qint64 kChunkBytes = 64 * 1024;
    for (;;) {
        // What room is left, or a chunk; at most one byte past the cap, which
        // tells a file too large.
        const qint64 room = std::max<qint64>(file.bytes.capacity() - file.bytes.size(), kChunkBytes);
        const qint64 wanted = std::min(room, maxBytes + 1 - qint64(file.bytes.size()));
        const qsizetype before = file.bytes.size();
        file.bytes.resize(before + qsizetype(wanted));
        const ssize_t got = ::read(descriptor.fd, file.bytes.data() + before, std::size_t(wanted));
        const int error = errno;
        file.bytes.resize(before + std::max<qsizetype>(got, 0));
        if (got < 0 && error == EINTR)
            continue;
        if (got < 0)
            return fail(CappedFile::Fault::CannotRead, error);
        if (got == 0)
            return file;
        if (file.bytes.size() > maxBytes)
            return fail(CappedFile::Fault::TooLarge);
    }
}

} // namespace tevrin
