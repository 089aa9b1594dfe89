#pragma once
// Redoes the arithmetic of a calculation note from its printed figures, as a
// checking engineer does: every "operation = result" and every "a ≤ b — выполнено"
// of its text, with the operands as printed.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cmath>
#include <optional>

namespace note_redo {

// The note's text, one line per paragraph, list item and table cell.
inline QStringList NoteLines(const QString &html)
{
    static const QRegularExpression blocks(QStringLiteral("<(p|li|td|th|h1|h2|tr|br)( [^>]*)?>|</(p|li|td|th|h1|h2)>"));
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.replace(blocks, QStringLiteral("\n")).replace(tags, QString());
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// A printed number with the note's separator, and its decimals.
struct Printed {
    long double value = 0;
    int decimals = 0;
};

inline std::optional<Printed> ReadNumber(QStringView text, QChar separator, qsizetype &at)
{
    // A negative figure is printed with the minus sign of the operations.
    const bool negative = at < text.size() && text[at] == QChar(0x2212);
    if (negative)
        ++at;
    const qsizetype start = at;
    while (at < text.size() && text[at].isDigit())
        ++at;
    if (at == start) {
        at -= negative ? 1 : 0;
        return std::nullopt;
    }
    qsizetype point = -1;
    if (at + 1 < text.size() && text[at] == separator && text[at + 1].isDigit()) {
        point = at++;
        while (at < text.size() && text[at].isDigit())
            ++at;
    }
    QString digits = text.mid(start, at - start).toString();
    digits.replace(separator, QLatin1Char('.'));
    const long double value = std::stold(digits.toStdString());
    return Printed{negative ? -value : value, point < 0 ? 0 : static_cast<int>(at - point - 1)};
}

// Arithmetic as the note prints it: × / + −, a leading −, brackets, ² ³ ⁴, cos(x),
// sin(x), √(x), max(a; b) and [x] for the integer part.
class Arithmetic {
public:
    Arithmetic(QStringView text, QChar separator) : text(text), separator(separator) {}

    // The value, when the whole text is an operation of printed numbers.
    std::optional<long double> Value()
    {
        const std::optional<long double> value = Sum();
        Blanks();
        if (!value || at != text.size() || operations == 0)
            return std::nullopt;
        return value;
    }

private:
    void Blanks()
    {
        while (at < text.size() && text[at].isSpace())
            ++at;
    }
    bool Take(QStringView token)
    {
        Blanks();
        if (!text.mid(at).startsWith(token))
            return false;
        at += token.size();
        return true;
    }
    std::optional<long double> Sum()
    {
        std::optional<long double> value = Product();
        while (value) {
            if (Take(u"+")) {
                const auto right = Product();
                value = right ? std::optional(*value + *right) : std::nullopt;
            } else if (Take(u"−")) {
                const auto right = Product();
                value = right ? std::optional(*value - *right) : std::nullopt;
            } else {
                break;
            }
            ++operations;
        }
        return value;
    }
    std::optional<long double> Product()
    {
        std::optional<long double> value = Power();
        while (value) {
            if (Take(u"×")) {
                const auto right = Power();
                value = right ? std::optional(*value * *right) : std::nullopt;
            } else if (Take(u"/")) {
                const auto right = Power();
                value = right ? std::optional(*value / *right) : std::nullopt;
            } else {
                break;
            }
            ++operations;
        }
        return value;
    }
    std::optional<long double> Power()
    {
        std::optional<long double> value = Atom();
        static const QString superscripts = QStringLiteral("⁰¹²³⁴");
        while (value && at < text.size() && superscripts.contains(text[at])) {
            value = std::pow(*value, static_cast<long double>(superscripts.indexOf(text[at])));
            ++at;
            ++operations;
        }
        return value;
    }
    std::optional<long double> Atom()
    {
        Blanks();
        if (Take(u"(")) {
            const auto value = Sum();
            return value && Take(u")") ? value : std::nullopt;
        }
        if (Take(u"[")) {
            const auto value = Sum();
            ++operations;
            return value && Take(u"]") ? std::optional(std::trunc(*value)) : std::nullopt;
        }
        if (Take(u"cos(")) {
            const auto radians = Sum();
            ++operations;
            return radians && Take(u")") ? std::optional(std::cos(*radians)) : std::nullopt;
        }
        if (Take(u"sin(")) {
            const auto radians = Sum();
            ++operations;
            return radians && Take(u")") ? std::optional(std::sin(*radians)) : std::nullopt;
        }
        if (Take(u"√(")) {
            const auto value = Sum();
            ++operations;
            return value && Take(u")") ? std::optional(std::sqrt(*value)) : std::nullopt;
        }
        // −(…) or −x: a minus before a number is its sign, read with the number.
        if (text.mid(at).startsWith(u"−(")) {
            ++at;
            const auto value = Atom();
            ++operations;
            return value ? std::optional(-*value) : std::nullopt;
        }
        if (Take(u"max(")) {
            const auto a = Sum();
            const auto b = a && Take(u";") ? Sum() : std::nullopt;
            ++operations;
            return b && Take(u")") ? std::optional(std::max(*a, *b)) : std::nullopt;
        }
        const auto number = ReadNumber(text, separator, at);
        return number ? std::optional(number->value) : std::nullopt;
    }

    QStringView text;
    QChar separator;
    qsizetype at = 0;
    int operations = 0;
};

struct Redone {
    int operations = 0; // "operation = result" redone
    int relations = 0;  // "a ≤ b — выполнено" read
    QStringList faults;
};

// The half unit of the result's last printed digit is the tolerance: the
// operation redone must round to the printed result.
inline Redone RedoNote(const QString &html, QChar separator)
{
    static const QRegularExpression relation(QStringLiteral(": (\\S+) (≤|≥) (\\S+) — (не )?выполнено"));
    Redone redone;
    for (const QString &line : NoteLines(html)) {
        const QStringList parts = line.split(QStringLiteral(" = "));
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const std::optional<long double> value = Arithmetic(parts[i - 1], separator).Value();
            qsizetype at = 0;
            const std::optional<Printed> result = ReadNumber(parts[i], separator, at);
            const QString rest = parts[i].mid(at).trimmed();
            const bool resultAlone = rest.isEmpty() || !QStringLiteral("×/+−(²³⁴").contains(rest[0]);
            if (!value || !result || !resultAlone)
                continue;
            ++redone.operations;
            const long double halfUnit = 0.5L * std::pow(10.0L, -result->decimals);
            if (std::fabs(*value - result->value) > halfUnit * (1 + 1e-9L))
                redone.faults << QStringLiteral("%1: redone %2").arg(line).arg(static_cast<double>(*value), 0, 'g', 12);
        }
        const QRegularExpressionMatch match = relation.match(line);
        if (match.hasMatch()) {
            ++redone.relations;
            qsizetype a = 0;
            qsizetype b = 0;
            const auto left = ReadNumber(match.capturedView(1), separator, a);
            const auto right = ReadNumber(match.capturedView(3), separator, b);
            const bool less = match.captured(2) == QStringLiteral("≤");
            const bool met = match.captured(4).isEmpty();
            const bool reads = left && right && (less ? left->value <= right->value : left->value >= right->value);
            if (!reads || less != met)
                redone.faults << line;
        }
    }
    return redone;
}

} // namespace note_redo
