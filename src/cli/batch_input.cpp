#include "batch_input.h"

#include "exit_codes.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tevrin::cli {

namespace {

BatchInputError Failure(const std::string &path, const std::string &reason, int status)
{
    return {"cannot read batch file '" + path + "': " + reason, status};
}

// Whether a byte, the end or an error can be read without waiting.
bool Ready(int fd)
{
    pollfd wanted{fd, POLLIN, 0};
    return ::poll(&wanted, 1, 0) != 0;
}

} // namespace

BatchInput::BatchInput(const std::string &path) : path(path)
{
    if (path != "-") {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw Failure(path, std::strerror(errno), kUsageStatus);
        ownsFd = true;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode))
        throw Failure(path, "it is a directory", kUsageStatus);
}

BatchInput::~BatchInput()
{
    if (ownsFd)
        ::close(fd);
}

void BatchInput::Unreadable() const { throw Failure(path, std::strerror(errno), kInputOutputStatus); }

int BatchInput::Byte(const std::function<void()> &beforeWait)
{
    if (begin < end)
        return static_cast<unsigned char>(buffer[begin++]);
    if (atEnd)
        return -1;
    if (!Ready(fd))
        beforeWait();
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got > 0) {
            begin = 0;
            end = std::size_t(got);
            return static_cast<unsigned char>(buffer[begin++]);
        }
        if (got == 0) {
            atEnd = true;
            return -1;
        }
        if (errno == EINTR)
            continue;
        // Left non-blocking by whoever set up the stream: wait for data as a blocking read would.
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd wanted{fd, POLLIN, 0};
            if (::poll(&wanted, 1, -1) < 0 && errno != EINTR)
                Unreadable();
            continue;
        }
        Unreadable();
    }
}

BatchInput::Line BatchInput::Next(std::string &line, const std::function<void()> &beforeWait)
{
    line.clear();
    bool tooLong = false;
    for (int c = Byte(beforeWait); c != '\n'; c = Byte(beforeWait)) {
        if (c < 0)
            return line.empty() && !tooLong ? Line::End : tooLong ? Line::TooLong : Line::Read;
        if (line.size() < kMaxLineBytes)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    return tooLong ? Line::TooLong : Line::Read;
}

} // namespace tevrin::cli
