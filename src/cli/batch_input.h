#pragma once
// The lines of a batch, from a file or standard input of any kind: a regular
// file, a pipe, a FIFO, a terminal, also one left non-blocking by its parent.

#include <functional>
#include <string>

namespace tevrin::cli {

// The batch could not be opened (kUsageStatus, as bad usage) or read (kInputOutputStatus).
struct BatchInputError {
    std::string message; // "cannot read batch file '…': reason"
    int status;
};

class BatchInput {
public:
    // "-" is standard input. Throws BatchInputError.
    explicit BatchInput(const std::string &path);
    ~BatchInput();
    BatchInput(const BatchInput &) = delete;
    BatchInput &operator=(const BatchInput &) = delete;

    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    enum class Line { Read, TooLong, End };

    // Reads one line without holding more than the cap: the rest of a longer
    // line is skipped. beforeWait runs when the next byte has not yet come,
    // before it is waited for, so that the cases read so far can be answered.
    // Throws BatchInputError.
    Line Next(std::string &line, const std::function<void()> &beforeWait);

private:
    // The next byte, or -1 at the end.
    int Byte(const std::function<void()> &beforeWait);
    [[noreturn]] void Unreadable() const;

    std::string path;
    int fd = 0;
    bool ownsFd = false;
    std::string buffer = std::string(64 * 1024, '\0');
    std::size_t begin = 0;
    std::size_t end = 0;
    bool atEnd = false;
};

} // namespace tevrin::cli
