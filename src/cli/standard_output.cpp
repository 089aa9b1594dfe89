#include "standard_output.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace tevrin::cli {

namespace {

// Output not yet written: a batch's results go out in blocks, not a write per line.
std::string pendingOutput;
const std::size_t kOutputBlockBytes = 64 * 1024;

} // namespace

void Flush()
{
    std::cout.write(pendingOutput.data(), std::streamsize(pendingOutput.size())).flush();
    pendingOutput.clear();
    if (!std::cout)
        throw WriteError{std::strerror(errno)};
}

void Write(const std::string &text)
{
    pendingOutput += text;
    if (pendingOutput.size() >= kOutputBlockBytes)
        Flush();
}

void Print(const std::string &text)
{
    Write(text);
    Flush();
}

} // namespace tevrin::cli
