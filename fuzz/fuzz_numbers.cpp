// The decimal and whole-number conversions against a reference: the grammar
// as a regular expression, the value from the C library in the "C" locale.
// Where the grammar rejects, the conversion must reject with its own text;
// where both accept, the values must be the same, sign of zero included.
#include "numbers.h"

#include <QRegularExpression>
#include <QString>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <optional>
#include <string>

using namespace tevrin;

namespace {

void Require(bool condition, const char *what, const std::string &text)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_numbers: %s for the text '%s'\n", what, text.c_str());
        std::abort();
    }
}

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// Blanks, a sign, digits with at most one separator (at least a digit or the
// separator), an exponent with at least one digit, blanks. Blanks are spaces only.
QRegularExpression DecimalGrammarOf(char separator)
{
    const QString s = QRegularExpression::escape(QString(QChar::fromLatin1(separator)));
    return QRegularExpression(QStringLiteral("\\A *([+-]?)([0-9]+(?:%1[0-9]*)?|%1[0-9]*)([eE][+-]?[0-9]+)? *\\z").arg(s));
}

const QRegularExpression &DecimalGrammar(char separator)
{
    static const QRegularExpression point = DecimalGrammarOf('.');
    static const QRegularExpression comma = DecimalGrammarOf(',');
    return separator == '.' ? point : comma;
}

const QRegularExpression kWholeGrammar(QStringLiteral("\\A *[+-]?[0-9]+\\z"));

enum class Reference { Rejects, Accepts, Underflows };

struct DecimalReference {
    Reference verdict = Reference::Rejects;
    long double value = 0;
};

DecimalReference ReferenceDecimal(const std::string &text, char separator)
{
    // Latin-1 keeps one character per byte, so no byte can pass as a digit or a blank.
    const QRegularExpressionMatch match =
            DecimalGrammar(separator).match(QString::fromLatin1(text.data(), qsizetype(text.size())));
    if (!match.hasMatch())
        return {};
    const QString sign = match.captured(1);
    QString mantissa = match.captured(2);
    // A mantissa of the separator alone is zero.
    if (mantissa == QChar::fromLatin1(separator))
        return {Reference::Accepts, sign == "-" ? -0.0L : 0.0L};
    mantissa.replace(QChar::fromLatin1(separator), u'.');
    const std::string plain = (sign + mantissa + match.captured(3)).toStdString();
    char *end = nullptr;
    errno = 0;
    const long double value = strtold_l(plain.c_str(), &end, CLocale());
    Require(end == plain.c_str() + plain.size(), "the reference did not read its whole text", text);
    if (errno == ERANGE)
        return {std::isinf(value) ? Reference::Rejects : Reference::Underflows, value};
    return {Reference::Accepts, value};
}

std::optional<std::int32_t> ReferenceWhole(const std::string &text)
{
    if (!kWholeGrammar.match(QString::fromLatin1(text.data(), qsizetype(text.size()))).hasMatch())
        return std::nullopt;
    errno = 0;
    const long long value = strtoll_l(text.c_str(), nullptr, 10, CLocale());
    if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min()
        || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

void CheckDecimal(const std::string &text, char separator)
{
    const DecimalReference reference = ReferenceDecimal(text, separator);
    std::optional<long double> value;
    try {
        value = TextToDecimal(text, separator);
    } catch (const Error &error) {
        Require(error.Text() == "'" + Excerpt(text) + "' is not a valid floating point value",
                "a decimal rejected with another text", text);
    }
    switch (reference.verdict) {
    case Reference::Rejects:
        Require(!value, "a decimal accepted that the grammar or the range rejects", text);
        break;
    case Reference::Accepts:
        Require(value.has_value(), "a decimal rejected that the grammar accepts", text);
        Require(*value == reference.value && std::signbit(*value) == std::signbit(reference.value),
                "a decimal read as another value", text);
        break;
    case Reference::Underflows:
        // Below the smallest normal long double: refused or read as the C library rounds it.
        Require(!value || *value == reference.value, "an underflowing decimal read as another value", text);
        break;
    }
}

void CheckWhole(const std::string &text)
{
    const std::optional<std::int32_t> reference = ReferenceWhole(text);
    std::optional<std::int32_t> value;
    try {
        value = TextToInt(text);
    } catch (const Error &error) {
        Require(error.Text() == "'" + Excerpt(text) + "' is not a valid integer value",
                "a whole number rejected with another text", text);
    }
    Require(value == reference, "a whole number read unlike the reference", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    CheckDecimal(text, '.');
    CheckDecimal(text, ',');
    CheckWhole(text);
    return 0;
}
