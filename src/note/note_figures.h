#pragma once
// The numbers of a calculation note and the operations printed between them.
// A reader redoes each printed operation from its printed operands, so each
// result is the operation redone from its operands as printed, rounded to the
// digits shown; and an operand shows the digits that keep every result it
// enters equal to the value the calculation stored, to the digits it shows or
// within the single precision the calculation holds that value in.

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace tevrin {

// A figure of a NoteFigures; not a number, so that figures combine only as
// operations (NoteExpr), never as their indexes.
struct FigureId {
    int index = -1;
};

class NoteFigures;

// An operation over figures, as the note prints it and as a reader redoes it.
class NoteExpr {
public:
    NoteExpr(FigureId figure); // a figure alone: implicit, so that figures combine as numbers do

    friend NoteExpr operator+(const NoteExpr &a, const NoteExpr &b);
    friend NoteExpr operator-(const NoteExpr &a, const NoteExpr &b);
    friend NoteExpr operator*(const NoteExpr &a, const NoteExpr &b);
    friend NoteExpr operator/(const NoteExpr &a, const NoteExpr &b);
    NoteExpr Power(int exponent) const; // 2 to 4, printed as a superscript
    static NoteExpr Cos(const NoteExpr &radians);
    static NoteExpr Sin(const NoteExpr &radians);
    static NoteExpr Sqrt(const NoteExpr &a); // printed √(…)
    static NoteExpr Negate(const NoteExpr &a); // printed −a, or −(…)
    static NoteExpr Max(const NoteExpr &a, const NoteExpr &b);
    static NoteExpr IntegerPart(const NoteExpr &a); // printed in square brackets

    // The operation with a placeholder for each figure (NoteFigures::Filled).
    QString Text() const;

private:
    friend class NoteFigures;
    enum class Op { Figure, Add, Subtract, Multiply, Divide, Power, Cos, Sin, Sqrt, Negate, Max, IntegerPart };
    struct Node;
    NoteExpr(Op op, std::vector<NoteExpr> operands, int exponent = 0);
    int Precedence() const;
    std::shared_ptr<const Node> node;
};

class NoteFigures {
public:
    explicit NoteFigures(char separator);

    // Shown as given, in the shortest form that reads back to the value: a typed
    // input, a catalog or table value, a constant of a formula; with more digits
    // of the value only where an operation needs them.
    FigureId Given(float value);
    FigureId Given(double value);
    // A value the calculation stored, shown with `decimals` decimals, or fewer
    // past five significant digits, and two significant digits at least. Its
    // equation gives the value the note shows: the operation redone from its
    // operands as shown, with the digits that make it the stored value.
    FigureId Stored(float value, int decimals);
    FigureId Stored(long double value, int decimals);
    // A stored value the report writes too: shown, to the digits first chosen,
    // as the stored value rounds.
    FigureId Reported(float value, int decimals);
    FigureId Reported(long double value, int decimals);
    // A value the note works out from figures as they are shown, to `digits`
    // significant digits; they are shown with the digits that make it the value
    // worked out from the stored ones. Its operands are figures already made.
    FigureId Derived(const NoteExpr &expression, int digits);

    // The printed operation gives the printed result: a stored result's one
    // equation, made after its operands'.
    void Equation(const NoteExpr &expression, FigureId result);
    // The printed relation left < right must read as the calculation decided.
    void Comparison(FigureId left, FigureId right, bool less);

    // Chooses the decimals of every figure, then works out the derived ones.
    void Settle();

    // Stands for a figure in text built before Settle.
    static QString Placeholder(FigureId figure);
    // HTML with the placeholders' characters written as character references:
    // outside text passes through it, so none of it can stand for a figure.
    static QString Escaped(const QString &html);
    // The text with every placeholder replaced by its figure as shown; a
    // placeholder of no figure is a fault of the note and throws Error.
    QString Filled(const QString &text) const;
    QString Text(FigureId figure) const;
    long double Shown(FigureId figure) const;

private:
    enum class Kind { Given, Stored, Derived };
    struct Figure {
        Kind kind;
        long double value;  // as the calculation holds it
        long double redone; // as the note works it out from the figures it shows; Given: the value
        int decimals;
        int leastDecimals;     // the first choice, which must show the stored value
        int maxDecimals;
        int line;              // its equation, or -1
        bool reported;
    };
    struct EquationRow {
        NoteExpr expression;
        FigureId result;
    };
    struct ComparisonRow {
        FigureId left;
        FigureId right;
        bool less;
    };
    enum class Operands { Shown, Stored };

    FigureId Add(Figure figure);
    std::string PlainText(FigureId figure) const; // with '.'
    // Over the operands as shown, but `stored` as the calculation holds it; or
    // over the values the calculation holds.
    long double Evaluate(const NoteExpr &expression, Operands operands, FigureId stored = {}) const;
    bool Raisable(FigureId figure) const;
    bool RaiseOperand(const NoteExpr &expression);
    bool Right(const Figure &figure, long double stored) const;
    void Redo();

    char separator;
    std::vector<Figure> figures;
    std::vector<EquationRow> equations; // in the order of the note, each after its operands'
    std::vector<ComparisonRow> comparisons;
    std::vector<EquationRow> derivations;
};

// Fixed notation with exactly `decimals` decimals, halves away from zero, from
// the value's first 18 significant digits; no exponent form at any size.
std::string NoteDecimal(long double value, int decimals, char separator);

} // namespace tevrin
