#include "note_figures.h"

#include "decimal_digits.h"
#include "numbers.h"


#include <algorithm>
#include <cmath>
#include <functional>

namespace tevrin {

namespace {

const int kMostDecimals = 30;
// Each pass raises at least one figure by a decimal; the figures are bounded.
const int kMostPasses = 1000;
const QChar kPlaceholderStart(0xE000); // private-use characters: never in a note's own text
const QChar kPlaceholderEnd(0xE001);


long double ReadPoint(const std::string &text)
{
    return TextToDecimal(text, '.');
}

// The fewest decimals from `from` on whose text reads back to the value in its own type.
template <typename T>
int ReadBackDecimals(T value, int from)
{
    for (int decimals = from; decimals < kMostDecimals; ++decimals)
        if (static_cast<T>(ReadPoint(NoteDecimal(value, decimals, '.'))) == value)
            return decimals;
    return kMostDecimals;
}

// Decimals that show `digits` significant digits of a value other than zero.
int DecimalsForDigits(long double value, int digits)
{
    if (value == 0)
        return 0;
    return std::max(0, digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value)))));
}

// A stored value shows at least two significant digits, and at first at most
// five; more only as the operations it enters need them, up to the nine that
// tell any two single precision values apart.
const int kFewestDigits = 2;
const int kFirstMostDigits = 5;
const int kMostDigits = 9;
// A difference the long double arithmetic of the note makes on its own.
const long double kNegligible = 1e-15L;
// The most that single precision, stored at each step of a chain, moves a value.
const long double kStoredPrecision = 2e-6L;

const char *const kSuperscripts[] = {"⁰", "¹", "²", "³", "⁴"};

} // namespace

std::string NoteDecimal(long double value, int decimals, char separator)
{
    // Every digit the decimals ask for: the note has no precision limit and no scientific form.
    const RoundedDecimal rounded = RoundHalfUp(value, decimals);
    const std::string &digits = rounded.digits;
    std::string integer = "0";
    std::string fraction(std::size_t(decimals), '0');
    if (!digits.empty() && rounded.point > 0) {
        integer = digits.substr(0, std::size_t(rounded.point));
        fraction = digits.substr(std::size_t(rounded.point));
    } else if (!digits.empty()) {
        fraction = std::string(std::size_t(-rounded.point), '0') + digits;
    }
    std::string text = rounded.negative ? "-" + integer : integer;
    if (decimals > 0)
        text += separator + fraction;
    return text;
}

struct NoteExpr::Node {
    Op op;
    std::vector<NoteExpr> operands;
    int exponent = 0;
    FigureId figure;
};

NoteExpr::NoteExpr(FigureId figure) : node(std::make_shared<Node>(Node{Op::Figure, {}, 0, figure})) {}

NoteExpr::NoteExpr(Op op, std::vector<NoteExpr> operands, int exponent)
    : node(std::make_shared<Node>(Node{op, std::move(operands), exponent, {}}))
{
}

NoteExpr operator+(const NoteExpr &a, const NoteExpr &b) { return NoteExpr(NoteExpr::Op::Add, {a, b}); }
NoteExpr operator-(const NoteExpr &a, const NoteExpr &b) { return NoteExpr(NoteExpr::Op::Subtract, {a, b}); }
NoteExpr operator*(const NoteExpr &a, const NoteExpr &b) { return NoteExpr(NoteExpr::Op::Multiply, {a, b}); }
NoteExpr operator/(const NoteExpr &a, const NoteExpr &b) { return NoteExpr(NoteExpr::Op::Divide, {a, b}); }
NoteExpr NoteExpr::Power(int exponent) const { return NoteExpr(Op::Power, {*this}, exponent); }
NoteExpr NoteExpr::Cos(const NoteExpr &radians) { return NoteExpr(Op::Cos, {radians}); }
NoteExpr NoteExpr::Sin(const NoteExpr &radians) { return NoteExpr(Op::Sin, {radians}); }
NoteExpr NoteExpr::Sqrt(const NoteExpr &a) { return NoteExpr(Op::Sqrt, {a}); }
NoteExpr NoteExpr::Negate(const NoteExpr &a) { return NoteExpr(Op::Negate, {a}); }
NoteExpr NoteExpr::Max(const NoteExpr &a, const NoteExpr &b) { return NoteExpr(Op::Max, {a, b}); }
NoteExpr NoteExpr::IntegerPart(const NoteExpr &a) { return NoteExpr(Op::IntegerPart, {a}); }

int NoteExpr::Precedence() const
{
    switch (node->op) {
    case Op::Add:
    case Op::Subtract:
        return 1;
    case Op::Multiply:
    case Op::Divide:
        return 2;
    case Op::Power:
    case Op::Negate: // a power of it takes brackets
        return 3;
    default:
        return 4;
    }
}

QString NoteExpr::Text() const
{
    const auto wrapped = [](const NoteExpr &operand, bool wrap) {
        return wrap ? QStringLiteral("(") + operand.Text() + QStringLiteral(")") : operand.Text();
    };
    const std::vector<NoteExpr> &operands = node->operands;
    switch (node->op) {
    case Op::Figure:
        return NoteFigures::Placeholder(node->figure);
    case Op::Power:
        return wrapped(operands[0], operands[0].Precedence() < 4) + QString::fromUtf8(kSuperscripts[node->exponent]);
    case Op::Cos:
        return QStringLiteral("cos(") + operands[0].Text() + QStringLiteral(")");
    case Op::Sin:
        return QStringLiteral("sin(") + operands[0].Text() + QStringLiteral(")");
    case Op::Sqrt:
        return QStringLiteral("√(") + operands[0].Text() + QStringLiteral(")");
    case Op::Negate:
        return QStringLiteral("−") + wrapped(operands[0], operands[0].Precedence() < 4);
    case Op::Max:
        return QStringLiteral("max(") + operands[0].Text() + QStringLiteral("; ") + operands[1].Text()
            + QStringLiteral(")");
    case Op::IntegerPart:
        return QStringLiteral("[") + operands[0].Text() + QStringLiteral("]");
    default:
        break;
    }
    static const std::pair<Op, const char *> kSigns[] = {
        {Op::Add, " + "}, {Op::Subtract, " − "}, {Op::Multiply, " × "}, {Op::Divide, " / "}};
    const char *sign = std::find_if(std::begin(kSigns), std::end(kSigns), [this](const auto &entry) {
                           return entry.first == node->op;
                       })->second;
    // Written as evaluated: left to right, and a right operand of the same
    // precedence in brackets unless the same operation continues.
    const NoteExpr &right = operands[1];
    const bool noneAssociative = node->op == Op::Subtract || node->op == Op::Divide;
    const bool wrapRight = right.Precedence() < Precedence()
        || (right.Precedence() == Precedence() && (noneAssociative || right.node->op != node->op));
    return wrapped(operands[0], operands[0].Precedence() < Precedence()) + QString::fromUtf8(sign)
        + wrapped(right, wrapRight);
}

NoteFigures::NoteFigures(char separator) : separator(separator) {}

FigureId NoteFigures::Add(Figure figure)
{
    figures.push_back(std::move(figure));
    return {static_cast<int>(figures.size() - 1)};
}

FigureId NoteFigures::Given(float value)
{
    const int decimals = ReadBackDecimals(value, 0);
    return Add({Kind::Given, value, value, decimals, decimals, DecimalsForDigits(value, kMostDigits), -1, false});
}

FigureId NoteFigures::Given(double value)
{
    const int decimals = ReadBackDecimals(value, 0);
    return Add({Kind::Given, value, value, decimals, decimals, DecimalsForDigits(value, kMostDigits), -1, false});
}

FigureId NoteFigures::Stored(float value, int decimals)
{
    return Stored(static_cast<long double>(value), decimals);
}

FigureId NoteFigures::Reported(float value, int decimals)
{
    return Reported(static_cast<long double>(value), decimals);
}

FigureId NoteFigures::Reported(long double value, int decimals)
{
    const FigureId figure = Stored(value, decimals);
    figures[figure.index].reported = true;
    return figure;
}

FigureId NoteFigures::Stored(long double value, int decimals)
{
    const int most = DecimalsForDigits(value, kMostDigits);
    const int first = std::min(decimals, DecimalsForDigits(value, kFirstMostDigits));
    const int least = std::min(std::max(first, DecimalsForDigits(value, kFewestDigits)), most);
    return Add({Kind::Stored, value, value, least, least, most, -1, false});
}

FigureId NoteFigures::Derived(const NoteExpr &expression, int digits)
{
    const long double stored = Evaluate(expression, Operands::Stored);
    const int decimals = DecimalsForDigits(stored, digits);
    const FigureId result = Add({Kind::Derived, stored, stored, decimals, decimals, decimals, -1, false});
    derivations.push_back({expression, result});
    return result;
}

void NoteFigures::Equation(const NoteExpr &expression, FigureId result)
{
    figures[result.index].line = static_cast<int>(equations.size());
    equations.push_back({expression, result});
}

void NoteFigures::Comparison(FigureId left, FigureId right, bool less)
{
    comparisons.push_back({left, right, less});
}

std::string NoteFigures::PlainText(FigureId figure) const
{
    const Figure &f = figures[figure.index];
    std::string text = NoteDecimal(f.redone, f.decimals, '.');
    // Decimals added past the first choice for an operation's sake show no
    // zeros at their end: the figure is the same number without them.
    for (int decimals = f.decimals; decimals > f.leastDecimals && text.back() == '0'; --decimals)
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

long double NoteFigures::Shown(FigureId figure) const
{
    return ReadPoint(PlainText(figure));
}

QString NoteFigures::Text(FigureId figure) const
{
    QString text = QString::fromStdString(PlainText(figure));
    // A negative figure takes the minus sign its operations are printed with.
    return text.replace(QLatin1Char('.'), QLatin1Char(separator)).replace(QLatin1Char('-'), QStringLiteral("−"));
}

QString NoteFigures::Placeholder(FigureId figure)
{
    return kPlaceholderStart + QString::number(figure.index) + kPlaceholderEnd;
}

QString NoteFigures::Escaped(const QString &html)
{
    QString escaped = html;
    for (const QChar marker : {kPlaceholderStart, kPlaceholderEnd})
        escaped.replace(marker, QStringLiteral("&#%1;").arg(marker.unicode()));
    return escaped;
}

QString NoteFigures::Filled(const QString &text) const
{
    QString filled;
    qsizetype from = 0;
    for (qsizetype start = text.indexOf(kPlaceholderStart); start >= 0; start = text.indexOf(kPlaceholderStart, from)) {
        const qsizetype end = text.indexOf(kPlaceholderEnd, start);
        bool number = false;
        const int index = end < 0 ? -1 : QStringView(text).mid(start + 1, end - start - 1).toInt(&number);
        if (!number || index < 0 || index >= static_cast<int>(figures.size()))
            throw Error("The note refers to a figure it does not hold.");
        filled += QStringView(text).mid(from, start - from);
        filled += Text({index});
        from = end + 1;
    }
    filled += QStringView(text).mid(from);
    return filled;
}

long double NoteFigures::Evaluate(const NoteExpr &expression, Operands operands, FigureId stored) const
{
    const NoteExpr::Node &node = *expression.node;
    const auto operand = [&](std::size_t i) { return Evaluate(node.operands[i], operands, stored); };
    switch (node.op) {
    case NoteExpr::Op::Figure: {
        const Figure &figure = figures[node.figure.index];
        if (operands == Operands::Stored && figure.kind != Kind::Derived)
            return figure.value;
        return node.figure.index == stored.index ? figure.value : Shown(node.figure);
    }
    case NoteExpr::Op::Add:
        return operand(0) + operand(1);
    case NoteExpr::Op::Subtract:
        return operand(0) - operand(1);
    case NoteExpr::Op::Multiply:
        return operand(0) * operand(1);
    case NoteExpr::Op::Divide:
        return operand(0) / operand(1);
    case NoteExpr::Op::Power:
        return std::pow(operand(0), static_cast<long double>(node.exponent));
    case NoteExpr::Op::Cos:
        return std::cos(operand(0));
    case NoteExpr::Op::Sin:
        return std::sin(operand(0));
    case NoteExpr::Op::Sqrt:
        return std::sqrt(operand(0));
    case NoteExpr::Op::Negate:
        return -operand(0);
    case NoteExpr::Op::Max:
        return std::max(operand(0), operand(1));
    case NoteExpr::Op::IntegerPart:
        return std::trunc(operand(0));
    }
    return 0;
}

// A given value, shown first in its shortest form, shows more of the value the
// calculation holds where that shortest form is too far from it: a typed slope
// near 90 degrees moves the cosine in its sixth digit.
bool NoteFigures::Raisable(FigureId figure) const
{
    const Figure &f = figures[figure.index];
    return f.kind != Kind::Derived && f.decimals < f.maxDecimals;
}

// One more decimal for the operand that moves the value most between its
// value as shown and as the calculation holds it.
bool NoteFigures::RaiseOperand(const NoteExpr &expression)
{
    std::vector<FigureId> operands;
    const std::function<void(const NoteExpr &)> collect = [&](const NoteExpr &operation) {
        if (operation.node->op == NoteExpr::Op::Figure && Raisable(operation.node->figure))
            operands.push_back(operation.node->figure);
        for (const NoteExpr &operand : operation.node->operands)
            collect(operand);
    };
    collect(expression);
    const long double shown = Evaluate(expression, Operands::Shown);
    const auto shift = [&](FigureId figure) {
        return std::fabs(Evaluate(expression, Operands::Shown, figure) - shown);
    };
    // A given value shows more digits only where its shortest form moves the
    // value past the single precision of the chain.
    operands.erase(std::remove_if(operands.begin(), operands.end(),
                                  [&](FigureId figure) {
                                      const bool given = figures[figure.index].kind == Kind::Given;
                                      return shift(figure) <= (given ? kStoredPrecision : kNegligible) * std::fabs(shown);
                                  }),
                   operands.end());
    const auto worst = std::max_element(operands.begin(), operands.end(),
                                        [&](FigureId a, FigureId b) { return shift(a) < shift(b); });
    if (worst == operands.end())
        return false;
    ++figures[worst->index].decimals;
    return true;
}

// The value as worked out from the operands shown rounds as the stored one
// does; or it lies within the single precision each value of its chain was
// stored in, so that the stored value's own rounding error decides the side.
// Past that precision the stored digits are no fact of the calculation:
// demanding them made every operand show all nine of its digits in turn.
bool NoteFigures::Right(const Figure &figure, long double stored) const
{
    if (NoteDecimal(figure.redone, figure.decimals, '.') == NoteDecimal(stored, figure.decimals, '.'))
        return true;
    return std::fabs(figure.redone - stored) <= kStoredPrecision * std::fabs(stored);
}

void NoteFigures::Redo()
{
    for (const EquationRow &equation : equations)
        figures[equation.result.index].redone = Evaluate(equation.expression, Operands::Shown);
    for (const EquationRow &derivation : derivations)
        figures[derivation.result.index].redone = Evaluate(derivation.expression, Operands::Shown);
}

void NoteFigures::Settle()
{
    for (int pass = 0; pass < kMostPasses; ++pass) {
        Redo();
        bool raised = false;
        for (const EquationRow &equation : equations) {
            Figure &result = figures[equation.result.index];
            if (!Right(result, result.value))
                raised |= RaiseOperand(equation.expression);
        }
        for (const EquationRow &derivation : derivations)
            if (!Right(figures[derivation.result.index], figures[derivation.result.index].value))
                raised |= RaiseOperand(derivation.expression);
        for (const ComparisonRow &comparison : comparisons) {
            if ((Shown(comparison.left) < Shown(comparison.right)) == comparison.less)
                continue;
            for (const FigureId figure : {comparison.left, comparison.right})
                if (Raisable(figure)) {
                    ++figures[figure.index].decimals;
                    raised = true;
                }
        }
        if (!raised)
            break;
    }
    Redo();
}

} // namespace tevrin
