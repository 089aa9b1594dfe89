#pragma once
// The calculation note's writer, shared by the files of its parts: each part
// (the document, the inputs, the loads and statics, the checks) writes its
// sections with the helpers here. Not for use outside src/note.

#include "beam_diagrams.h"
#include "calculation_note.h"
#include "design_constants.h"
#include "further_checks.h"
#include "note_figures.h"
#include "numbers.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tevrin::note {

inline const QString kGreen = QStringLiteral("#008000"); // the report's clGreen
inline const QString kRed = QStringLiteral("#ff0000");   // the report's clRed

inline const QString kSteelCode = QStringLiteral("СНиП II-23-81*");
inline const QString kTimberCode = QStringLiteral("СНБ 5.05.01-2000");
inline const QString kLoadsCode = QStringLiteral("СНиП 2.01.07-85");
// Significant digits of what the note works out itself: utilisations and the margin.
inline constexpr int kUseDigits = 3;
inline constexpr int kMarginDigits = 3;

// The window's units as the note writes them.
inline constexpr std::pair<const char *, const char *> kUnits[] = {{"кг/м2", "кг/м²"}};

inline QFont NoteFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

// Text from the user, a case or the catalog, as HTML: markup characters and the
// figures' marker characters become references, so that no such text is ever
// taken for markup or for a figure of the note.
inline QString Escaped(const QString &text)
{
    return NoteFigures::Escaped(text.toHtmlEscaped());
}

inline QString Escaped(const std::string &text)
{
    return Escaped(TextAsTyped(text));
}

inline QString UnitOf(const TextInput &input)
{
    for (const auto &[window, note] : kUnits)
        if (std::string_view(input.unit) == window)
            return QString::fromUtf8(note);
    return QString::fromUtf8(input.unit);
}

inline QString Coloured(const QString &html, bool ok)
{
    return QStringLiteral("<span style=\"color: ") + (ok ? kGreen : kRed) + QStringLiteral("; font-weight: bold;\">")
        + html + QStringLiteral("</span>");
}

class NoteWriter {
public:
    NoteWriter(const FinishedRun &run, const NoteHeader &header, const QString &scheme, const QString &diagrams)
        : run(run), in(run.input), loads(run.loads), statics(run.statics), check(run.check), header(header),
          scheme(scheme), diagrams(diagrams), beam(ComputeBeamDiagrams(run.statics)),
          further(CheckFurther(run)), figures(run.form.decimalSeparator), steel(run.rafterProfile.has_value())
    {
    }

    QString Html();

private:
    QString F(FigureId figure) const { return NoteFigures::Placeholder(figure); }
    // A number of the prose, written with a comma, in the run's separator.
    QString N(const char *number) const
    {
        return QString::fromLatin1(number).replace(QLatin1Char(','), QLatin1Char(run.form.decimalSeparator));
    }
    FigureId Constant(double value) { return figures.Given(value); }
    // A design value of the calculation in the prose, in the run's separator.
    QString Prose(double value) const
    {
        return QString::number(value, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(run.form.decimalSeparator));
    }
    // The divisor of the allowed deflection, L / 200.
    static double DeflectionDivisor() { return double(1 / kAllowedDeflectionRatio); }

    void Heading(const QString &title)
    {
        ++section;
        html += QStringLiteral("<h2>") + QString::number(section) + QStringLiteral(". ") + title + QStringLiteral("</h2>\n");
    }
    void Paragraph(const QString &text) { html += QStringLiteral("<p>") + text + QStringLiteral("</p>\n"); }
    void List(const QStringList &items)
    {
        html += QStringLiteral("<ul>\n");
        for (const QString &item : items)
            html += QStringLiteral("<li>") + item + QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    // One step of a calculation: what it is, then the formula with the numbers
    // put in, indented as a whole; the label keeps with its formula on paper.
    void Step(const QString &what, const QString &formula)
    {
        html += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 0px;\">") + what + QStringLiteral(":</p>\n")
            + QStringLiteral("<p style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 24px;\">") + formula
            + QStringLiteral("</p>\n");
    }
    // A step whose printed operation gives its printed result.
    void Formula(const QString &what, const QString &symbolic, const NoteExpr &operation, FigureId result,
                 const QString &unit)
    {
        figures.Equation(operation, result);
        Step(what, Equation(symbolic, operation, result, unit));
    }
    // A step whose result the note works out from the figures as printed.
    FigureId Worked(const QString &what, const QString &symbolic, const NoteExpr &operation, int digits,
                    const QString &unit)
    {
        const FigureId result = figures.Derived(operation, digits);
        Step(what, Equation(symbolic, operation, result, unit));
        return result;
    }
    QString Equation(const QString &symbolic, const NoteExpr &operation, FigureId result, const QString &unit) const
    {
        const QString start = symbolic.isEmpty() ? QString() : symbolic + QStringLiteral(" = ");
        return start + operation.Text() + QStringLiteral(" = ") + F(result) + Unit(unit);
    }
    static QString Unit(const QString &unit)
    {
        return unit.isEmpty() ? QString() : QStringLiteral("&nbsp;") + unit;
    }
    // The relation the check decided, in its colour.
    void Condition(const QString &what, const QString &symbolic, FigureId left, FigureId right, bool less)
    {
        figures.Comparison(left, right, less);
        Step(what, Coloured(symbolic + QStringLiteral(": ") + F(left) + (less ? QStringLiteral(" ≤ ") : QStringLiteral(" ≥ "))
                                + F(right) + QStringLiteral(" — ")
                                + (less ? QStringLiteral("выполнено") : QStringLiteral("не выполнено")),
                            less));
    }

    struct Cell {
        QString html;
        bool number = false; // kept on one line
    };
    void TableStart(const QStringList &headings)
    {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                               "style=\"border-collapse: collapse;\">\n");
        if (headings.isEmpty())
            return;
        // A heading is one word or a few: a narrow column must not break one.
        html += QStringLiteral("<tr>");
        for (const QString &heading : headings)
            html += QStringLiteral("<th style=\"white-space: nowrap;\">") + heading + QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
    }
    // A cell of nothing or blanks gets a no-break space after them: Qt reads a
    // table that ends in such a cell so that what follows it is laid out over
    // its last row.
    void Row(const std::vector<Cell> &cells)
    {
        html += QStringLiteral("<tr>");
        for (const Cell &cell : cells)
            html += (cell.number ? QStringLiteral("<td style=\"white-space: nowrap;\">") : QStringLiteral("<td>"))
                + cell.html + (cell.html.trimmed().isEmpty() ? QStringLiteral("&nbsp;") : QString())
                + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    void TableEnd() { html += QStringLiteral("</table>\n"); }

    QString SteelGrade() const { return QString::fromUtf8(kSteelGradeNames.at(in.steelGradeIndex)); }
    QString DesignCode() const { return steel ? kSteelCode : kTimberCode; }
    // Timber density enters through a timber rafter or timber lathing.
    bool UsesTimberDensity() const { return !steel || (!loads.givenLoads && in.lathKind == RafterKind::Wood); }

    void TitleBlock();

    void Norms();

    void Scheme();

    void Assumptions();

    // The window's caption, or the norm's name where the window's is not a designer's word.
    static QString CaptionOf(const TextInput &input);
    // A choice's value as the note says it.
    Cell ChoiceCell(const ChoiceInput &choice) const;

    void Inputs();

    void SteelSection();

    void TimberSection();

    void Loads();

    void Statics();

    // The reactions of the supports under the stated support model, their
    // components and the axial force, each as the calculation forms it.
    void Reactions();

    void SectionCheckSteps();

    void Conclusion();

    // The largest shear at a support, by the formula of the span that gives it.
    FigureId ShearAtSupport();

    void ShearSteps(const ShearCheck &shear);

    void PlateSteps(const LocalStabilityCheck &plate);

    void FurtherChecksSteps();

    // One paragraph: the signatures go to a page together.
    void Signatures();

    const FinishedRun &run;
    const RafterInput &in;
    const RafterLoads &loads;
    const RafterStatics &statics;
    const SectionCheck &check;
    const NoteHeader &header;
    const QString scheme; // the drawing, as the page takes it
    const QString diagrams; // the M, Q and N diagrams' section
    const BeamDiagrams beam;
    const FurtherChecks further;
    NoteFigures figures;
    const bool steel;
    QString html;
    int section = 0;

    // Figures that later sections print again.
    FigureId ts, tf, ix, wx, rafterMass, ry, fm;
    std::optional<FigureId> lathMass;
    FigureId slope, pi, cos, qNorm, qDesign;
    FigureId lengthA, lengthB, qPerpNorm, qPerpDesign, moment, span;
    FigureId strengthUse, deflectionUse;
};

} // namespace tevrin::note
