// Report number format and the twelve coloured lines.
#include "example_profiles.h"
#include "report.h"
#include "number_format.h"
#include "run.h"
#include "statics.h"

#include <QtTest>

#include <algorithm>

using namespace tevrin;

// Registering these types lets them be used as QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(ReportColour)
Q_DECLARE_METATYPE(std::vector<ReportColour>)
Q_DECLARE_METATYPE(std::vector<ReportLine>)

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void numberFormat_data();
    void numberFormat();
    void eighteenDigitStep();
    void workedExamples_data();
    void workedExamples();
    void colourCarryOver_data();
    void colourCarryOver();
    void secondReportReplacesFirst();
    void normativeSumRoundedOnce();
};

// The expected text is written with '.'; numberFormat derives the ',' form itself.
void TestReport::numberFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    // 1406.25 is exact in binary, so this shows a true half rounding away from zero: 1406.3, not
    // the 1406.2 that halving to even would give.
    QTest::newRow("half away from zero") << 1406.25 << 1 << "1406.3";
    // With eight integer digits the number switches to scientific form with seven significant
    // digits.
    QTest::newRow("scientific") << 12345678.9 << 1 << "1.234568E7";
    // 9999999.96 rounds to 10000000.0, which has eight digits and so becomes scientific; the
    // trailing zeros of the mantissa are dropped, leaving 1E7.
    QTest::newRow("carry into scientific") << 9999999.96 << 1 << "1E7";
    // Seven integer digits still print in fixed form with the requested decimals.
    QTest::newRow("seven digits fixed") << 1234567.89 << 1 << "1234568.0";
    // Float inputs widened to double must still round to the short decimal a reader expects.
    QTest::newRow("just below a tenth") << double(194.99999f) << 1 << "195.0";
    QTest::newRow("reserve percent") << double(0.29999995f) * 100 << 2 << "30.00";
    QTest::newRow("zero one decimal") << 0.0 << 1 << "0.0";
    QTest::newRow("zero two decimals") << 0.0 << 2 << "0.00";
    QTest::newRow("negative") << -448.7866 << 1 << "-448.8";
    // A negative value that rounds to zero prints without a minus sign.
    QTest::newRow("negative rounding to zero") << -0.004 << 2 << "0.00";
    QTest::newRow("below a unit of the last decimal rounds up") << 0.006 << 2 << "0.01";
    QTest::newRow("below half a unit") << 0.004 << 2 << "0.00";
    QTest::newRow("far below") << 0.0004 << 2 << "0.00";
    QTest::newRow("small with leading zeros") << 0.0512 << 2 << "0.05";
    QTest::newRow("pads decimals") << 100.0 << 2 << "100.00";
    QTest::newRow("capacity") << 2160.0 << 1 << "2160.0";
}

void TestReport::numberFormat()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatReportNumber(value, decimals, '.')), text);
    QString commaText = text;
    commaText.replace('.', ',');
    // Every '.' is replaced, so the comma also goes into the scientific forms.
    QCOMPARE(QString::fromStdString(FormatReportNumber(value, decimals, ',')), commaText);
}

// With 0.005 per unit, as the comment below gives, 403 makes 2.015 and 3 makes 0.015; both also
// print rounded up.
void TestReport::eighteenDigitStep()
{
    // 0.005 x 401 is stored a hair below 2.005; its 18 digits read 2.005 and print rounded up.
    QVERIFY(AllowedDeflection(401) < 2.005L);
    QCOMPARE(QString::fromStdString(FormatReportNumber(AllowedDeflection(401), 2, '.')), QString("2.01"));
    QCOMPARE(QString::fromStdString(FormatReportNumber(AllowedDeflection(403), 2, ',')), QString("2,02"));
    QCOMPARE(QString::fromStdString(FormatReportNumber(AllowedDeflection(3), 2, '.')), QString("0.02"));
}

namespace {

const ReportColour green = ReportColour::Green;
const ReportColour red = ReportColour::Red;

// The lookup ignores type and mark and always returns the example profile and lath mass, so no run
// here fails on the catalog.
ProfileLookup ExampleCatalog()
{
    return {[](const std::string &, const std::string &) { return ExampleRafterProfile(); },
            [](const std::string &, const std::string &) { return kExampleLathMass; }};
}

// std::get throws std::bad_variant_access unless the run finished, so this helper is only for
// forms that reach a result. No message callback is given.
std::vector<ReportLine> ReportOf(const FormState &form)
{
    const RunOutcome outcome = RunCalculation(form, ExampleCatalog(), nullptr);
    RecordingReportView view;
    WriteCalculationReport(std::get<FinishedRun>(outcome).check, view, form.decimalSeparator);
    return view.lines;
}

// Sizes are compared first so the loop never reads past actual. Colours are compared as ints so
// that a failure prints the two values.
void CompareLines(const std::vector<ReportLine> &actual, const std::vector<ReportLine> &expected)
{
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        QCOMPARE(QString::fromStdString(actual[i].text), QString::fromStdString(expected[i].text));
        QCOMPARE(actual[i].bold, expected[i].bold);
        QCOMPARE(int(actual[i].colour), int(expected[i].colour));
    }
}

// Builds the expected lines with every line bold and in one colour.
std::vector<ReportLine> AllBold(ReportColour colour, const std::vector<std::string> &texts)
{
    std::vector<ReportLine> lines;
    for (const std::string &text : texts)
        lines.push_back({text, true, colour});
    return lines;
}

} // namespace

// Two cases per separator. The helper n swaps each '.' in a number for the separator, so the
// expected texts follow the form's separator.
void TestReport::workedExamples_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("wooden");
    QTest::addColumn<std::vector<ReportLine>>("expected");

    for (const char sep : {'.', ','}) {
        const auto n = [sep](std::string text) {
            std::replace(text.begin(), text.end(), '.', sep);
            return text;
        };
        // Timber defaults: the moment 448.8 is above the capacity 195.0 and the deflection 7.15 is
        // above the allowed 2.31, so every line is red.
        QTest::addRow("timber defaults, separator %c", sep) << sep << true << AllBold(red, {
            "Прочность не обеспечена.",
            "По прогибам сечение не проходит.",
            "",
            "Максимальный момент " + n("448.8") + " кг*м.",
            "Несущая способность " + n("195.0") + " кг*м.",
            "Максимальный прогиб " + n("7.15") + " см.",
            "Допустимый прогиб " + n("2.31") + " см.",
            "",
            "Расчетные параметры.",
            "Момент сопротивления сечения W = " + n("187.5") + " см3.",
            "Момент инерции сечения I = " + n("1406.3") + " см4.",
            "Расчетное сопротивление на изгиб fmd = " + n("10.4") + " МПа.",
        });
        // Steel: both checks pass, every line is green, and the capacity line carries the reserve.
        QTest::addRow("steel example, separator %c", sep) << sep << false << AllBold(green, {
            "Прочность обеспечена.",
            "По прогибам сечение проходит.",
            "",
            "Максимальный момент " + n("465.9") + " кг*м.",
            "Несущая способность " + n("2160.0") + " кг*м. Запас " + n("363.64") + "%.",
            "Максимальный прогиб " + n("0.52") + " см.",
            "Допустимый прогиб " + n("2.31") + " см.",
            "",
            "Расчетные параметры.",
            "Момент сопротивления сечения W = " + n("100.0") + " см3.",
            "Момент инерции сечения I = " + n("1000.0") + " см4.",
            "Расчетное сопротивление стали R = " + n("216.0") + " МПа.",
        });
    }
}

void TestReport::workedExamples()
{
    QFETCH(char, separator);
    QFETCH(bool, wooden);
    QFETCH(std::vector<ReportLine>, expected);
    // The snow factor text is rebuilt with the chosen separator so that the default factor still
    // converts. Rafter and lathing are switched together.
    FormState form;
    form.decimalSeparator = separator;
    form.snowFactor = std::string("1") + separator + "6";
    form.woodenRafter = form.woodenLathing = wooden;
    form.steelGradeIndex = 1;
    CompareLines(ReportOf(form), expected);
}

void TestReport::colourCarryOver_data()
{
    QTest::addColumn<bool>("strengthOk");
    QTest::addColumn<bool>("deflectionOk");
    QTest::addColumn<std::vector<ReportColour>>("colours");
    QTest::addColumn<bool>("reserveShown");
    const std::vector<ReportColour> allRed(12, red);
    QTest::newRow("strength fails") << false << true
        << std::vector<ReportColour>{red, green, green, red, red, red, red, red, red, red, red, red} << false;
    QTest::newRow("deflection fails") << true << false
        << std::vector<ReportColour>{green, red, red, red, red, red, red, red, red, red, red, red} << true;
    QTest::newRow("both fail") << false << false << allRed << false;
}

void TestReport::colourCarryOver()
{
    QFETCH(bool, strengthOk);
    QFETCH(bool, deflectionOk);
    QFETCH(std::vector<ReportColour>, colours);
    QFETCH(bool, reserveShown);
    SectionCheck check;
    check.strengthOk = strengthOk;
    check.deflectionOk = deflectionOk;
    check.reserve = 0.25f;
    check.capacity = 100;
    check.resistanceKind = RafterKind::Steel;
    RecordingReportView view;
    WriteCalculationReport(check, view, '.');
    QCOMPARE(view.lines.size(), colours.size());
    for (std::size_t i = 0; i < colours.size(); ++i) {
        QVERIFY(view.lines[i].bold);
        QCOMPARE(int(view.lines[i].colour), int(colours[i]));
    }
    const QString capacityLine = QString::fromStdString(view.lines[4].text);
    QCOMPARE(capacityLine, reserveShown ? "Несущая способность 100.0 кг*м. Запас 25.00%." : "Несущая способность 100.0 кг*м.");
}

// A timber report and then a steel report go into the same view. Its lines must equal a fresh
// steel report, so the second write replaces the first and does not append to it.
void TestReport::secondReportReplacesFirst()
{
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    RecordingReportView view;
    WriteCalculationReport(std::get<FinishedRun>(RunCalculation(form, ExampleCatalog(), nullptr)).check, view, '.');
    form.woodenRafter = form.woodenLathing = false;
    form.steelGradeIndex = 1;
    WriteCalculationReport(std::get<FinishedRun>(RunCalculation(form, ExampleCatalog(), nullptr)).check, view, '.');
    CompareLines(view.lines, ReportOf(form));
}

void TestReport::normativeSumRoundedOnce()
{
    // The four normative components are summed in extended precision and rounded
    // once; rounding the first partial sum to single moves this deflection to 56.68.
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    form.spanA = "7998";
    form.spanB = "2715";
    form.slope = "35";
    form.rafterStep = "1245";
    form.lathStep = "439";
    form.cover = "0";
    form.snow = "123";
    form.woodWidth = "158";
    form.woodHeight = "120";
    QCOMPARE(QString::fromStdString(ReportOf(form)[5].text), QString("Максимальный прогиб 56.67 см."));
}

QTEST_APPLESS_MAIN(TestReport)
#include "test_report.moc"
