#pragma once
// The error every layer throws, from the calculation to the files: standard
// C++ only, so that the calculation core and the platform library share it.

#include <stdexcept>
#include <string>

namespace tevrin {

// Any failure that ends a handler: its text is what the error box shows.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string &text) : std::runtime_error(text), text(text) {}
    // The whole text: what() stops at a NUL that a text read from outside may hold.
    const std::string &Text() const { return text; }

private:
    std::string text;
};

} // namespace tevrin
