#pragma once
// A strict reader of one flat JSON object: the form of a case file and of a
// batch line. Unlike a general JSON document it keeps what a general reader
// resolves silently: every member in order, duplicates included, and each
// number as the text written, never rounded through a double.

#include <functional>
#include <string>
#include <string_view>

namespace tevrin {

enum class JsonKind { String, Number, True, False, Null, Nested };

struct JsonMember {
    std::string key;  // decoded
    JsonKind kind;
    std::string text; // a string decoded to UTF-8, a number as written; empty otherwise
};

// Not one JSON object: where and why, in English and in Russian.
struct JsonSyntaxError {
    std::size_t offset; // bytes from the start
    std::string reason;
    std::string russianReason;
};

// Hands each member to onMember in document order. A Nested member (an object
// or an array) is handed over before it is read: onMember is expected to throw,
// and if it does not, the nesting is a syntax error. Throws JsonSyntaxError.
void ReadFlatJsonObject(std::string_view json, const std::function<void(JsonMember &&)> &onMember);

} // namespace tevrin
