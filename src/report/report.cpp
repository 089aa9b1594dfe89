#include "report.h"

#include "number_format.h"

#include <initializer_list>
#include <string_view>

namespace tevrin {

namespace {

void AddBold(ReportView &view) { view.SetStyle(view.Style() | kBold); }

ReportColour Verdict(bool ok) { return ok ? ReportColour::Green : ReportColour::Red; }

// A line joined from its pieces in one allocation: a batch writes thousands of reports.
std::string Line(std::initializer_list<std::string_view> pieces)
{
    std::size_t size = 0;
    for (const std::string_view piece : pieces)
        size += piece.size();
    std::string line;
    line.reserve(size);
    for (const std::string_view piece : pieces)
        line += piece;
    return line;
}

} // namespace

void WriteCalculationReport(const SectionCheck &check, ReportView &view, char separator)
{
    const auto number = [separator](long double value, int decimals) {
        return FormatReportNumber(value, decimals, separator);
    };

    view.Clear();
    AddBold(view);
    view.SetColour(Verdict(check.strengthOk));
    view.AppendLine(check.strengthOk ? "Прочность обеспечена." : "Прочность не обеспечена.");
    AddBold(view);
    view.SetColour(Verdict(check.deflectionOk));
    view.AppendLine(check.deflectionOk ? "По прогибам сечение проходит." : "По прогибам сечение не проходит.");
    view.AppendLine("");

    // Failed lines turn red; passed ones keep the colour in force.
    if (!check.strengthOk)
        view.SetColour(ReportColour::Red);
    view.AppendLine(Line({"Максимальный момент ", number(check.moment, 1), " кг*м."}));
    const std::string capacity = number(check.capacity, 1);
    if (check.strengthOk)
        view.AppendLine(Line({"Несущая способность ", capacity, " кг*м. Запас ", number(check.reserve * 100.0L, 2), "%."}));
    else
        view.AppendLine(Line({"Несущая способность ", capacity, " кг*м."}));

    if (!check.deflectionOk)
        view.SetColour(ReportColour::Red);
    view.AppendLine(Line({"Максимальный прогиб ", number(check.deflection, 2), " см."}));
    view.AppendLine(Line({"Допустимый прогиб ", number(check.allowedDeflection, 2), " см."}));
    view.AppendLine("");

    AddBold(view);
    view.AppendLine("Расчетные параметры.");
    view.AppendLine(Line({"Момент сопротивления сечения W = ", number(check.sectionModulus, 1), " см3."}));
    view.AppendLine(Line({"Момент инерции сечения I = ", number(check.inertia, 1), " см4."}));
    const char *resistanceLabel = check.resistanceKind == RafterKind::Wood
        ? "Расчетное сопротивление на изгиб fmd = "
        : "Расчетное сопротивление стали R = ";
    view.AppendLine(Line({resistanceLabel, number(check.resistance, 1), " МПа."}));
}

void WriteFurtherChecks(const FurtherChecks &checks, bool timber, ReportView &view, char separator)
{
    const auto number = [separator](long double value, int decimals) {
        return FormatReportNumber(value, decimals, separator);
    };
    view.SetStyle(view.Style() & ~kBold);
    view.SetColour(ReportColour::Default);
    view.AppendLine("");
    view.AppendLine("Дополнительные проверки:");
    if (const std::optional<ShearCheck> &shear = checks.shear) {
        view.SetColour(Verdict(shear->Ok()));
        view.AppendLine(Line({"Срез у опоры: τ = ", number(shear->stress, 2), timber ? " МПа ≤ Rск = " : " МПа ≤ Rs = ",
                              number(shear->resistance, 2), " МПа (", number(shear->Utilisation(), 3), ")."}));
    }
    for (const LocalStabilityCheck &plate : checks.localStability) {
        view.SetColour(Verdict(plate.Ok()));
        view.AppendLine(Line({plate.part == PlatePart::Flange ? "Местная устойчивость пояса: λ = "
                                                              : "Местная устойчивость стенки: λ = ",
                              number(plate.slenderness, 3), " ≤ ", number(plate.limit, 1), " (",
                              number(plate.Utilisation(), 3), ")."}));
    }
    view.SetColour(ReportColour::Default);
    view.AppendLine("Не проверено:");
    for (const std::string &missing : checks.notChecked)
        view.AppendLine(Line({"– ", missing, "."}));
}

} // namespace tevrin
