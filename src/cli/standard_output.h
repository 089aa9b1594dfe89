#pragma once
// tevrin-cli's standard output: written in blocks, every write checked.

#include <string>

namespace tevrin::cli {

// Standard output failed (a full disk, a closed pipe): the run cannot report.
struct WriteError {
    std::string reason;
};

// Adds text to what goes out; a full block is written at once. Throws WriteError.
void Write(const std::string &text);

// Writes out everything added so far. Throws WriteError.
void Flush();

// Write and Flush.
void Print(const std::string &text);

} // namespace tevrin::cli
