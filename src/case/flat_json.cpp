#include "flat_json.h"

#include <QUtf8StringView>

#include <cstdint>

namespace tevrin {

namespace {

class Reader {
public:
    explicit Reader(std::string_view json) : json(json) {}

    void Object(const std::function<void(JsonMember &&)> &onMember)
    {
        if (!QUtf8StringView(json.data(), qsizetype(json.size())).isValidUtf8())
            Fail("not valid UTF-8", "текст не в кодировке UTF-8");
        Blanks();
        Expect('{');
        Blanks();
        if (Peek() == '}') {
            ++at;
        } else {
            for (;;) {
                Blanks();
                if (Peek() != '"')
                    Fail("a member name in quotes expected", "ожидается имя в кавычках");
                JsonMember member;
                member.key = String();
                Blanks();
                Expect(':');
                Blanks();
                Value(member);
                const JsonKind kind = member.kind;
                onMember(std::move(member));
                if (kind == JsonKind::Nested)
                    Fail("a nested object or array", "вложенный объект или массив");
                Blanks();
                if (Peek() == '}') {
                    ++at;
                    break;
                }
                Expect(',');
            }
        }
        Blanks();
        if (at != json.size())
            Fail("text after the object", "текст после объекта");
    }

private:
    [[noreturn]] void Fail(const char *reason, const char *russianReason) const
    {
        throw JsonSyntaxError{at, reason, russianReason};
    }

    int Peek() const { return at < json.size() ? static_cast<unsigned char>(json[at]) : -1; }

    void Expect(char c)
    {
        if (Peek() != c) {
            const std::string reason = std::string("'") + c + "' expected";
            const std::string russian = std::string("ожидается '") + c + "'";
            throw JsonSyntaxError{at, reason, russian};
        }
        ++at;
    }

    void Blanks()
    {
        while (at < json.size() && (json[at] == ' ' || json[at] == '\t' || json[at] == '\n' || json[at] == '\r'))
            ++at;
    }

    void Value(JsonMember &member)
    {
        const int c = Peek();
        if (c == '"') {
            member.kind = JsonKind::String;
            member.text = String();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            member.kind = JsonKind::Number;
            member.text = Number();
        } else if (Word("true")) {
            member.kind = JsonKind::True;
        } else if (Word("false")) {
            member.kind = JsonKind::False;
        } else if (Word("null")) {
            member.kind = JsonKind::Null;
        } else if (c == '{' || c == '[') {
            member.kind = JsonKind::Nested;
        } else {
            Fail("a value expected", "ожидается значение");
        }
    }

    bool Word(std::string_view word)
    {
        if (json.substr(at, word.size()) != word)
            return false;
        at += word.size();
        return true;
    }

    void Digits()
    {
        if (Peek() < '0' || Peek() > '9')
            Fail("a digit expected", "ожидается цифра");
        while (Peek() >= '0' && Peek() <= '9')
            ++at;
    }

    // The number's grammar is checked; its text is kept as written.
    std::string Number()
    {
        const std::size_t start = at;
        if (Peek() == '-')
            ++at;
        if (Peek() == '0')
            ++at;
        else
            Digits();
        if (Peek() == '.') {
            ++at;
            Digits();
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++at;
            if (Peek() == '+' || Peek() == '-')
                ++at;
            Digits();
        }
        return std::string(json.substr(start, at - start));
    }

    std::uint32_t Hex4()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int c = Peek();
            int digit = -1;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            if (digit < 0)
                Fail("four hexadecimal digits expected after \\u", "после \\u ожидаются четыре шестнадцатеричные цифры");
            value = value * 16 + std::uint32_t(digit);
            ++at;
        }
        return value;
    }

    static void PutUtf8(std::string &out, std::uint32_t code)
    {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::uint32_t Escaped()
    {
        static const std::string_view plain = "\"\\/bfnrt";
        static const std::string_view meant = "\"\\/\b\f\n\r\t";
        const int c = Peek();
        ++at;
        if (c == 'u') {
            std::uint32_t code = Hex4();
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (!Word("\\u"))
                    Fail("a lone surrogate", "одиночный суррогат");
                const std::uint32_t low = Hex4();
                if (low < 0xDC00 || low > 0xDFFF)
                    Fail("a lone surrogate", "одиночный суррогат");
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                Fail("a lone surrogate", "одиночный суррогат");
            }
            return code;
        }
        const std::size_t which = c < 0 ? std::string_view::npos : plain.find(char(c));
        if (which == std::string_view::npos) {
            --at;
            Fail("an unknown escape", "неизвестная escape-последовательность");
        }
        return static_cast<unsigned char>(meant[which]);
    }

    std::string String()
    {
        ++at; // the opening quote
        std::string text;
        for (;;) {
            const int c = Peek();
            if (c < 0)
                Fail("an unterminated string", "незакрытая строка");
            if (c < 0x20)
                Fail("a control character in a string", "управляющий символ в строке");
            ++at;
            if (c == '"')
                return text;
            if (c == '\\')
                PutUtf8(text, Escaped());
            else
                text += char(c);
        }
    }

    std::string_view json;
    std::size_t at = 0;
};

} // namespace

void ReadFlatJsonObject(std::string_view json, const std::function<void(JsonMember &&)> &onMember)
{
    Reader(json).Object(onMember);
}

} // namespace tevrin
