#include "report.h"

#include "number_format.h"

namespace tevrin {

namespace {

void AddBold(ReportView &view) { view.SetStyle(view.Style() | kBold); }

ReportColour Verdict(bool ok) { return ok ? ReportColour::Green : ReportColour::Red; }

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
    view.AppendLine("Максимальный момент " + number(check.moment, 1) + " кг*м.");
    const std::string capacity = "Несущая способность " + number(check.capacity, 1) + " кг*м.";
    if (check.strengthOk)
        view.AppendLine(capacity + " Запас " + number(check.reserve * 100.0L, 2) + "%.");
    else
        view.AppendLine(capacity);

    if (!check.deflectionOk)
        view.SetColour(ReportColour::Red);
    view.AppendLine("Максимальный прогиб " + number(check.deflection, 2) + " см.");
    view.AppendLine("Допустимый прогиб " + number(check.allowedDeflection, 2) + " см.");
    view.AppendLine("");

    AddBold(view);
    view.AppendLine("Расчетные параметры.");
    view.AppendLine("Момент сопротивления сечения W = " + number(check.sectionModulus, 1) + " см3.");
    view.AppendLine("Момент инерции сечения I = " + number(check.inertia, 1) + " см4.");
    const char *resistanceLabel = check.resistanceKind == RafterKind::Wood
        ? "Расчетное сопротивление на изгиб fmd = "
        : "Расчетное сопротивление стали R = ";
    view.AppendLine(resistanceLabel + number(check.resistance, 1) + " МПа.");
}

} // namespace tevrin
