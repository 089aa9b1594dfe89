#pragma once
// JSON text written straight into one buffer: a batch prints thousands of
// results, so no member is built apart and then joined, and the pieces are
// copied without a library call each.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tevrin::cli {

// Whether any byte of the word is below 0x20, a quote or a backslash: each
// test borrows into a byte's top bit only where that byte matches.
inline bool NeedsEscape(std::uint64_t word)
{
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t tops = ones * 0x80;
    const auto anyZero = [](std::uint64_t v) { return (v - ones) & ~v & tops; };
    return (((word - ones * 0x20) & ~word & tops) | anyZero(word ^ (ones * '"')) | anyZero(word ^ (ones * '\\'))) != 0;
}

class JsonWriter {
public:
    // capacity: the bytes expected, so that a long text is not moved again and again as it grows.
    explicit JsonWriter(std::size_t capacity = 4096) : text(capacity, '\0') {}

    // Opens an object or an array, as the next value.
    JsonWriter &Open(char bracket)
    {
        Separate();
        Put(bracket);
        separate = false;
        return *this;
    }
    JsonWriter &Close(char bracket)
    {
        Put(bracket);
        separate = true;
        return *this;
    }
    // A member's name, one of ours and plain; its value follows.
    JsonWriter &Key(std::string_view name)
    {
        Separate();
        Put('"');
        Put(name);
        Put("\": ");
        separate = false;
        return *this;
    }
    JsonWriter &String(std::string_view value)
    {
        Separate();
        Put('"');
        // Runs of plain characters are copied whole; quotes, backslashes and controls are escaped.
        std::size_t plain = 0;
        for (std::size_t i = 0; i < value.size();) {
            if (std::uint64_t word = 0; i + 8 <= value.size()) {
                std::memcpy(&word, value.data() + i, 8);
                if (!NeedsEscape(word)) {
                    i += 8;
                    continue;
                }
            }
            const auto byte = static_cast<unsigned char>(value[i++]);
            if (byte >= 0x20 && byte != '"' && byte != '\\')
                continue;
            Put(value.substr(plain, i - 1 - plain));
            if (byte >= 0x20) {
                Put('\\');
                Put(char(byte));
            } else {
                static const char hex[] = "0123456789abcdef";
                Put("\\u00");
                Put(hex[byte >> 4]);
                Put(hex[byte & 0xf]);
            }
            plain = i;
        }
        Put(value.substr(plain));
        Put('"');
        separate = true;
        return *this;
    }
    // The shortest text that reads back to the same value of its type.
    template <typename T>
    JsonWriter &Number(T value)
    {
        char buffer[64];
        const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return Literal(std::string_view(buffer, result.ptr - buffer));
    }
    // Values another writer wrote, as the next ones: a list's entries, say.
    JsonWriter &Values(std::string_view written)
    {
        if (!written.empty())
            Literal(written);
        return *this;
    }
    JsonWriter &Bool(bool value) { return Literal(value ? "true" : "false"); }
    JsonWriter &Null() { return Literal("null"); }

    // The text, with room left in it for a line end.
    std::string Text() &&
    {
        text.resize(used);
        return std::move(text);
    }

private:
    JsonWriter &Literal(std::string_view literal)
    {
        Separate();
        Put(literal);
        separate = true;
        return *this;
    }
    void Separate()
    {
        if (separate)
            Put(", ");
    }
    void Put(char c) { Put(std::string_view(&c, 1)); }
    void Put(std::string_view piece)
    {
        if (piece.size() >= text.size() - used)
            text.resize(std::max(2 * text.size(), used + piece.size() + 1));
        std::memcpy(text.data() + used, piece.data(), piece.size());
        used += piece.size();
    }

    std::string text; // written up to used
    std::size_t used = 0;
    bool separate = false;
};

} // namespace tevrin::cli
