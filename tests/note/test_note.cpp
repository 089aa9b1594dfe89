// The calculation note: its figures against numbers worked out here from the
// inputs, its arithmetic redone from what it prints, whole notes against the
// ones kept in fixtures/, and the pages of its PDF.
#include "beam_diagrams.h"
#include "calculation_note.h"
#include "example_profiles.h"
#include "further_checks.h"
#include "note_figures.h"
#include "note_pages.h"
#include "note_redo.h"
#include "note_tools.h"
#include "numbers.h"
#include "profile_types.h"
#include "run.h"
#include "zip_package.h"

#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextDocument>
#include <QTextTable>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <map>
#include <random>
#include <set>

using namespace tevrin;

namespace {

const QDateTime kMadeAt(QDate(2026, 3, 1), QTime(9, 30, 5));
const QString kCatalogPath = QStringLiteral("/opt/tevrin/Sortament.xml");

QString Fixed(double value, int decimals, char separator)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(separator));
}

// A run of the form over a catalog that holds one rafter profile and one lathing mass.
FinishedRun Finish(const FormState &form, const ProfileRecord &rafter = ExampleRafterProfile(),
                   double lathMass = kExampleLathMass)
{
    const ProfileLookup catalog = LookupOfOneRow(rafter, lathMass);
    return std::get<FinishedRun>(RunCalculation(form, catalog, [](const std::string &) {}));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An entry of an OpenDocument package.
QByteArray PackageFile(const QString &path, const QString &name)
{
    for (const PackageEntry &entry : ReadZipPackage(ReadAll(path)))
        if (entry.name == name)
            return entry.data;
    return {};
}

NoteHeader Header(const NoteTitleBlock &titleBlock = {})
{
    return {QStringLiteral("Tevrin 1.0.1a"), kMadeAt, kCatalogPath, titleBlock};
}

FormState Form(bool timber, char separator)
{
    FormState form;
    form.decimalSeparator = separator;
    form.snowFactor = Fixed(1.6, 1, separator).toStdString();
    form.woodenRafter = form.woodenLathing = timber;
    form.rafterType = "Rafter type";
    form.rafterMark = "R1";
    form.lathType = "Lath type";
    form.lathMark = "L1";
    form.steelGradeIndex = 1; // С245
    return form;
}

// The result printed for a symbol: the number after the last " = " of the line
// that starts with "symbol = ".
std::optional<note_redo::Printed> PrintedResult(const QStringList &lines, const QString &symbol, QChar separator)
{
    for (const QString &line : lines) {
        if (!line.startsWith(symbol + QStringLiteral(" = ")))
            continue;
        qsizetype at = 0;
        return note_redo::ReadNumber(line.mid(line.lastIndexOf(QStringLiteral(" = ")) + 3), separator, at);
    }
    return std::nullopt;
}

// A case kept whole in fixtures/: the note's HTML with the picture's data left out.
struct GoldenCase {
    const char *name;
    FormState form;
    ProfileRecord rafter;
    NoteTitleBlock titleBlock;
};

ProfileRecord Profile(double ts, double tf, double ix, double wx, double p)
{
    ProfileRecord profile;
    profile.ts = ts;
    profile.tf = tf;
    profile.ix = ix;
    profile.wx = wx;
    profile.p = p;
    return profile;
}

std::vector<GoldenCase> GoldenCases()
{
    std::vector<GoldenCase> cases;
    const auto add = [&](const char *name, bool timber, char separator, const std::function<void(FormState &)> &change,
                         const ProfileRecord &rafter = ExampleRafterProfile(), const NoteTitleBlock &titleBlock = {}) {
        FormState form = Form(timber, separator);
        change(form);
        cases.push_back({name, form, rafter, titleBlock});
    };
    const auto none = [](FormState &) {};
    add("timber-defaults", true, '.', none);
    add("steel-example-comma", false, ',', none, ExampleRafterProfile(),
        {QStringLiteral("Жилой дом <№ 5> & гараж"), QStringLiteral("ООО «Проект»"), QStringLiteral("Иванов И. И."),
         QStringLiteral("Петров П. П.")});
    add("steel-given-loads", false, '.', [](FormState &form) { form.givenLoads = true; });
    // С245 reaches 20 mm: a 25 mm profile takes the approximate Ry; 22° increases the snow and keeps μ = 1.
    add("steel-ry-fallback-wood-lathing", false, ',', [](FormState &form) {
        form.woodenLathing = true;
        form.slope = "22";
    }, Profile(2.5, 2.5, 30000, 1500, 80));
    add("timber-slope-15", true, '.', [](FormState &form) { form.slope = "15"; });
    add("timber-slope-45-comma", true, ',', [](FormState &form) {
        form.slope = "45";
        form.woodWidth = "100";
        form.woodHeight = "200";
        form.woodGrade = "1";
    });
    add("steel-slope-65", false, '.', [](FormState &form) { form.slope = "65"; });
    // The short upper span lifts its end support off: R3 < 0, named «отрыв».
    add("timber-uplift-35", true, '.', [](FormState &form) {
        form.spanA = "6000";
        form.spanB = "2500";
        form.slope = "35";
        form.woodWidth = "75";
        form.woodHeight = "200";
    });
    // A zero span leaves one simple span, and the fixed support is then support 2.
    add("steel-no-lower-span-comma", false, ',', [](FormState &form) {
        form.spanA = "0";
        form.slope = "20";
    });
    // The two checks apart: a stiff timber that bends too far, and a stiff steel section that is too weak.
    add("timber-strength-passes-deflection-fails", true, '.', [](FormState &form) {
        form.woodWidth = "100";
        form.woodHeight = "175";
    });
    add("steel-strength-fails-deflection-passes-comma", false, ',', none, Profile(0.5, 0.5, 5000, 20, 10));
    // A rolled I-beam with its outline: shear and the plates' local stability, each passing.
    ProfileRecord beam = Profile(0.56, 0.85, 1943, 194.3, 22.36);
    beam.dimensions = ProfileRecord::Dimensions{200, 100, 110.3};
    add("steel-ibeam-20b1", false, '.', [](FormState &form) {
        form.rafterType = kProfileTypeNames[8];
        form.rafterMark = "20Б1";
    }, beam);
    // A cold-formed channel strong enough in bending whose flange buckles: b/t = 19.
    ProfileRecord bent = Profile(0.25, 0.25, 225.47, 28.18, 4.91);
    bent.dimensions = ProfileRecord::Dimensions{160, 50, 16.9};
    add("steel-bent-channel-flange-fails-comma", false, ',', [](FormState &form) {
        form.rafterType = kProfileTypeNames[5];
        form.rafterMark = "160x50x2,5";
        form.spanA = "3000";
        form.spanB = "3000";
    }, bent);
    // The first angle of the shipped catalog: a section modulus of 0,43 cm³ magnifies every digit of M.
    add("steel-small-angle-comma", false, ',', [](FormState &form) { form.steelGradeIndex = 0; },
        Profile(0.3, 0.3, 0.7, 0.43, 0.91));
    // Texts from a case and a catalog that look like the note's own figures and
    // markup print as typed: figure 3 is π, and no figure has the index 999999.
    const QString start(QChar(0xE000));
    const QString end(QChar(0xE001));
    add("steel-hostile-text", false, '.', [&](FormState &form) {
            form.rafterType = (QStringLiteral("Тип <b>") + start + QStringLiteral("3") + end + QStringLiteral("</b>")).toStdString();
            form.rafterMark = (start + QStringLiteral("999999") + end + QStringLiteral(" <img src=\"x.png\">")).toStdString();
        }, ExampleRafterProfile(),
        {start + QStringLiteral("140") + end + QStringLiteral(" &amp; <h1>"), end + start, QStringLiteral("&#57344;3&#57345;"),
         QStringLiteral("<script>alert(1)</script>")});
    return cases;
}

QString Normalised(QString html)
{
    // Pictures are left out: the scheme's pixels, and the diagrams' drawings, whose text
    // follows the fonts at hand (test_note_diagrams holds the diagrams' section itself).
    static const QRegularExpression picture(QStringLiteral("data:image/png;base64,[A-Za-z0-9+/=]*"));
    static const QRegularExpression drawing(QStringLiteral("<svg .*?</svg>"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return html.replace(picture, QStringLiteral("data:image/png;base64,…")).replace(drawing, QStringLiteral("<svg>…</svg>"));
}

// Varied cases drawn from a fixed seed: every branch of the loads, both
// materials and lathings, sections from tiny to large, both separators.
std::vector<std::pair<FormState, ProfileRecord>> VariedCases()
{
    std::mt19937 random(25);
    const auto pick = [&](double from, double to) { return std::uniform_real_distribution<double>(from, to)(random); };
    const auto chance = [&](double p) { return pick(0, 1) < p; };
    const double slopes[] = {0, 10, 19.5, 20, 24.9, 25, 25.5, 30, 30.1, 44.4, 59.9, 60, 75, 85};
    std::vector<std::pair<FormState, ProfileRecord>> cases;
    for (int i = 0; i < 60; ++i) {
        const char separator = i % 2 ? ',' : '.';
        const bool timber = chance(0.4);
        FormState form = Form(timber, separator);
        const auto text = [&](double value, int decimals) { return Fixed(value, decimals, separator).toStdString(); };
        form.spanA = text(std::round(pick(300, 12000)), 0);
        form.spanB = text(std::round(pick(300, 12000)), 0);
        form.slope = chance(0.5) ? text(slopes[i % std::size(slopes)], 1) : text(pick(0, 89), 1);
        form.rafterStep = text(std::round(pick(400, 2000)), 0);
        form.lathStep = text(std::round(pick(100, 600)), 0);
        form.cover = text(pick(0, 150), 1);
        form.snow = text(pick(0, 500), 0);
        form.snowFactor = chance(0.5) ? text(1.4, 1) : text(1.6, 1);
        form.lathWidth = text(std::round(pick(25, 150)), 0);
        form.lathHeight = text(std::round(pick(16, 60)), 0);
        form.givenLoads = chance(0.2);
        form.qDesign = text(pick(10, 2000), 2);
        form.qNorm = text(pick(10, 1500), 2);
        form.woodWidth = text(std::round(pick(40, 250)), 0);
        form.woodHeight = text(std::round(pick(100, 300)), 0);
        form.woodGrade = std::to_string(1 + i % 3);
        form.woodenLathing = timber || chance(0.4);
        form.steelGradeIndex = i % 13;
        const double wx = std::round(std::exp(pick(std::log(0.2), std::log(3000))) * 100) / 100;
        ProfileRecord rafter = Profile(std::round(pick(0.2, 3) * 10) / 10, std::round(pick(0.2, 3) * 10) / 10,
                                       std::round(wx * pick(1.5, 20) * 100) / 100, wx,
                                       std::round(pick(0.5, 100) * 100) / 100);
        // Most steel rafters of a kind the further checks cover, with an outline.
        static const int kCheckedTypes[] = {3, 5, 8, 26};
        if (!timber && chance(0.75)) {
            form.rafterType = kProfileTypeNames[std::size_t(kCheckedTypes[i % 4])];
            const double height = std::round(rafter.tf * 20 + pick(20, 500));
            rafter.dimensions = ProfileRecord::Dimensions{height, std::round(rafter.ts * 30 + pick(10, 300)),
                                                          std::round(wx * pick(0.5, 0.6) * 100) / 100};
        }
        cases.emplace_back(form, rafter);
    }
    return cases;
}

} // namespace

class TestNote : public QObject {
    Q_OBJECT
private slots:
    void figuresAgreeWithTheInputs_data();
    void figuresAgreeWithTheInputs();
    void arithmeticRedoneFromPrintedFigures();
    void oneRoofShowsItsSlopeAlike();
    void wholeNotesAsKept();
    void pagesCarryTheirStampAndKeepLabelsWithWhatFollows();
    void framedSheetsCarryTheTitleBlock();
    void everyWordOfTheNoteIsPrinted();
    void tableRowsStayOnOnePage();
    void tableEndingInBlanksKeepsWhatFollowsBelow();
    void titleBlockTextIsPlainOnTheSheets_data();
    void titleBlockTextIsPlainOnTheSheets();
    void openDocumentText();
    void openDocumentSheetsAsKept();
    void decimalsAsShown_data();
    void decimalsAsShown();
    void formatFromExtension();
    void failedWriteNamesTheFile();
};

void TestNote::figuresAgreeWithTheInputs_data()
{
    QTest::addColumn<bool>("timber");
    QTest::addColumn<char>("separator");
    QTest::newRow("timber, point") << true << '.';
    QTest::newRow("steel, comma") << false << ',';
}

// The worked example's loads, statics and check of both rafters in double
// precision, against what the note prints, to the digits printed.
void TestNote::figuresAgreeWithTheInputs()
{
    QFETCH(bool, timber);
    QFETCH(char, separator);
    const double pi = 3.141592;
    const double cos = std::cos(pi * 30 / 180);
    const double coefficient = 1 - (30.0 - 25) / 35;
    const double snowArea = 120 * 1.25;
    const double rafter = timber ? 0.05 * 0.15 * 600 / cos : 10 / cos;
    const double lath = timber ? 0.1 * 0.032 * 600 * 1.2 / 0.35 / cos : 3 * 1.2 / (0.35 * cos);
    const double cover = 10 * 1.2 / cos;
    const double snow = snowArea * coefficient * 1.2;
    const double qNorm = rafter + lath + cover + snow;
    const double qDesign = rafter * (timber ? 1.1 : 1.05) + lath * (timber ? 1.1 : 1.05) + cover * 1.1 + snow * 1.6;
    const double lengthA = 4 / cos;
    const double lengthB = 3 / cos;
    const double qPerpNorm = qNorm * cos * cos;
    const double qPerpDesign = qDesign * cos * cos;
    const double moment = (std::pow(lengthA, 3) + std::pow(lengthB, 3)) * qPerpDesign / (8 * (lengthA + lengthB));
    const double span = 100 * lengthA;
    const double w = timber ? std::floor(50.0 * 150 * 150 / 6) / 1000 : 100;
    const double inertia = timber ? 50.0 * std::pow(150, 3) / 12 / 10000 : 1000;
    const double stress = 10 * moment / w;
    const double resistance = timber ? 0.8 * 13 : 0.9 * 240;
    const double deflection = 5 * qPerpNorm * 0.01 * std::pow(span, 4) / (384 * (timber ? 1e5 : 2.06e6) * 0.8 * inertia);
    const QString r = timber ? "fmd" : "R";
    const std::pair<QString, double> stored[] = {
        {"cos α", cos}, {"μ", coefficient}, {"s", snowArea}, {"gс", rafter}, {"gо", lath}, {"gп", cover},
        {"sс", snow}, {"qн", qNorm}, {"qр", qDesign}, {"lА", lengthA}, {"lВ", lengthB}, {"qн⊥", qPerpNorm},
        {"qр⊥", qPerpDesign}, {"M", moment}, {"L", span}, {"W", w}, {"I", inertia}, {"σ", stress}, {r, resistance},
        {"Mu", resistance * w / 10}, {"f", deflection}, {"fu", span / 200}};
    // Worked out by the note from its printed figures: right to their rounding.
    std::vector<std::pair<QString, double>> worked{{"σ / " + r, stress / resistance},
                                                   {"f / fu", deflection / (span / 200)}};
    if (!timber) // a failed check has no margin
        worked.emplace_back("(R − σ) / σ·100", (resistance - stress) / stress * 100);

    const FinishedRun run = Finish(Form(timber, separator));
    const QString html = CalculationNoteHtml(run, Header());
    const QStringList lines = note_redo::NoteLines(html);
    const auto check = [&](const QString &symbol, double expected, double relative) {
        const auto printed = PrintedResult(lines, symbol, QLatin1Char(separator));
        QVERIFY2(printed, qPrintable("no line for " + symbol));
        const double halfUnit = 0.5 * std::pow(10.0, -printed->decimals);
        QVERIFY2(std::fabs(static_cast<double>(printed->value) - expected) <= halfUnit + relative * std::fabs(expected),
                 qPrintable(QStringLiteral("%1 = %2, expected %3").arg(symbol).arg(double(printed->value)).arg(expected)));
    };
    for (const auto &[symbol, expected] : stored)
        check(symbol, expected, 1e-6);
    for (const auto &[symbol, expected] : worked)
        check(symbol, expected, 1e-3);

    // Inputs as typed with their units, the rows and the verdicts.
    const QString text = OneLine(lines.join(' '));
    QStringList texts{"Пролет А 4000 мм", "Пролет В 3000 мм", "Угол наклона 30 град", "Покрытие 10 кг/м²",
                      "Снеговая 120 кг/м²", "Tevrin 1.0.1a", "01.03.2026 09:30:05"};
    if (timber)
        texts << "Ширина сечения стропильной ноги 50 мм" << "Сорт древесины 2" << "fm = 13 МПа"
              << "Прочность не обеспечена." << "По прогибам сечение не проходит." << "СНБ 5.05.01-2000"
              << "Объемный вес древесины 600 кг/м³.";
    else
        texts << "Коэффициент надежности по снеговой нагрузке γf (в окне — «Коэф. запаса для снега») 1,6" << "С245" << "Ry = 240 МПа при 2 ≤ t ≤ 20 мм" << "Rafter type"
              << "R1" << "Lath type" << "L1" << "Sortament.xml" << "СНиП II-23-81*" << "Прочность обеспечена."
              << "По прогибам сечение проходит.";
    for (const QString &expected : texts)
        QVERIFY2(text.contains(expected), qPrintable("the note lacks " + expected));
    QVERIFY(!text.contains(kCatalogPath));
    QCOMPARE(text.contains("600 кг/м³"), timber);
    QCOMPARE(text.contains(timber ? "СНиП II-23-81*" : "СНБ 5.05.01-2000"), false);
}

void TestNote::arithmeticRedoneFromPrintedFigures()
{
    std::vector<std::pair<FormState, ProfileRecord>> cases = VariedCases();
    for (const GoldenCase &golden : GoldenCases())
        cases.emplace_back(golden.form, golden.rafter);
    int notes = 0;
    int plates = 0;
    for (const auto &[form, rafter] : cases) {
        const FinishedRun run = Finish(form, rafter, 2.5);
        const QString html = CalculationNoteHtml(run, Header());
        const note_redo::Redone redone = note_redo::RedoNote(html, QLatin1Char(form.decimalSeparator));
        QVERIFY2(redone.faults.isEmpty(), qPrintable(redone.faults.join('\n')));
        // And each figure is the one the calculation stored, to the digits printed;
        // where it lies at the middle between two, to the single precision each
        // value of its chain was stored in.
        const QStringList lines = note_redo::NoteLines(Normalised(html)); // the drawings' labels left out
        std::vector<std::pair<QString, long double>> stored = {
            {"qн", run.loads.qNorm}, {"qр", run.loads.qDesign}, {"lА", run.statics.lengthA},
            {"lВ", run.statics.lengthB}, {"qн⊥", run.statics.qPerpNorm}, {"qр⊥", run.statics.qPerpDesign},
            {"M", run.check.moment}, {"L", run.check.deflectionSpan}, {"σ", run.check.stress},
            {form.woodenRafter ? "fmd" : "R", run.check.resistance}, {"Mu", run.check.capacity},
            {"f", run.check.deflection}, {"fu", run.check.allowedDeflection},
            {"sin α", run.statics.sinSlope}, {"qр∥", run.statics.qAlongDesign}};
        // The reactions of each support that ends a span, and the axial force.
        const BeamDiagrams beam = ComputeBeamDiagrams(run.statics);
        const bool spans[] = {run.statics.lengthA > 0, true, run.statics.lengthB > 0};
        for (int i = 0; i < 3; ++i) {
            if (!spans[i])
                continue;
            const SupportReaction &r = beam.reactions[i];
            const QString n = QString::number(i + 1);
            stored.insert(stored.end(), {{"R" + n, r.perpendicular}, {"V" + n, r.vertical}, {"H" + n, r.horizontal}});
            if (std::size_t(i) == beam.fixedSupport)
                stored.emplace_back("T" + n, r.alongSlope);
        }
        stored.insert(stored.end(), {{"N1", beam.axialForce[0]}, {"N2", beam.axialForce[1]}});
        // The further checks' figures.
        const FurtherChecks further = CheckFurther(run);
        if (further.shear)
            stored.insert(stored.end(), {{"Q", further.shear->shear}, {"τ", further.shear->stress}});
        for (const LocalStabilityCheck &plate : further.localStability)
            stored.emplace_back(plate.part == PlatePart::Flange ? "λf" : "λw", plate.slenderness);
        for (const auto &[symbol, value] : stored) {
            if (run.loads.givenLoads && symbol.size() == 2 && symbol[0] == 'q')
                continue; // given loads are printed as typed
            const auto printed = PrintedResult(lines, symbol, QLatin1Char(form.decimalSeparator));
            QVERIFY2(printed, qPrintable(symbol));
            const long double halfUnit = 0.5L * std::pow(10.0L, -printed->decimals);
            QVERIFY2(std::fabs(printed->value - value) <= halfUnit + 1e-5L * std::fabs(value),
                     qPrintable(QStringLiteral("%1 = %2, stored %3").arg(symbol).arg(double(printed->value), 0, 'g', 12).arg(double(value), 0, 'g', 12)));
        }
        // Every formula of the case was read: computed loads add ten with their table.
        QVERIFY2(redone.operations >= (form.givenLoads ? 14 : 24), qPrintable(QString::number(redone.operations)));
        QCOMPARE(redone.relations, 2 + int(further.shear.has_value()) + int(further.localStability.size()));
        plates += int(further.localStability.size());
        ++notes;
    }
    QCOMPARE(notes, 75);
    QVERIFY2(plates > 40, qPrintable(QString::number(plates))); // the steel plates were read
}

// One roof checked with five rafter heights: the later lines that need more of
// the slope's cosine differ, but none needs digits past the single precision
// the calculation holds it in, so the cosine reads the same in every note.
void TestNote::oneRoofShowsItsSlopeAlike()
{
    QStringList cosines;
    for (const char *height : {"150", "175", "200", "225", "250"}) {
        FormState form = Form(true, '.');
        form.spanA = "6211";
        form.woodHeight = height;
        const QStringList lines = note_redo::NoteLines(CalculationNoteHtml(Finish(form), Header()));
        const auto line = std::find_if(lines.begin(), lines.end(), [](const QString &text) {
            return text.startsWith(QStringLiteral("cos α = cos("));
        });
        QVERIFY(line != lines.end());
        cosines << *line;
    }
    cosines.removeDuplicates();
    QCOMPARE(cosines, QStringList{QStringLiteral("cos α = cos(π·α / 180) = cos(3.141592 × 30 / 180) = 0.866025")});
}

void TestNote::wholeNotesAsKept()
{
    // TEVRIN_WRITE_NOTE_FIXTURES=1 writes the notes of today's program over the kept ones.
    const bool write = qEnvironmentVariableIntValue("TEVRIN_WRITE_NOTE_FIXTURES") == 1;
    for (const GoldenCase &golden : GoldenCases()) {
        const QString html = Normalised(CalculationNoteHtml(Finish(golden.form, golden.rafter), Header(golden.titleBlock)));
        QFile file(QStringLiteral(TEVRIN_NOTE_FIXTURES "/") + golden.name + QStringLiteral(".html"));
        if (write) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(html.toUtf8());
            continue;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QString kept = QString::fromUtf8(file.readAll());
        if (html != kept) {
            qsizetype at = 0;
            while (at < html.size() && at < kept.size() && html[at] == kept[at])
                ++at;
            QFAIL(qPrintable(QStringLiteral("%1 differs from its fixture at %2: «%3» where it keeps «%4»")
                                 .arg(golden.name)
                                 .arg(at)
                                 .arg(html.mid(at, 80), kept.mid(at, 80))));
        }
    }
}

void TestNote::pagesCarryTheirStampAndKeepLabelsWithWhatFollows()
{
    QTemporaryDir dir;
    for (const GoldenCase &golden : GoldenCases()) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(golden.name));
        NoteTitleBlock titleBlock{QStringLiteral("Склад № 2"), {}, {}, {}};
        titleBlock.framed = false; // the plain note, for those who bind it into their own documents
        const FinishedRun run = Finish(golden.form, golden.rafter);
        WriteCalculationNote(pdf, NoteFormat::Pdf, run, Header(titleBlock));

        const QString info = Output("pdfinfo", {pdf});
        QVERIFY(info.contains("(A4)"));
        QVERIFY2(info.contains("Title:           Расчетная записка — Склад № 2"), qPrintable(info));
        static const QRegularExpression pagesLine(QStringLiteral("Pages: +(\\d+)"));
        const int pages = pagesLine.match(info).captured(1).toInt();
        QVERIFY(pages >= 3);
        QString previousLast;
        QString whole;
        for (int page = 1; page <= pages; ++page) {
            const QString number = QString::number(page);
            QStringList lines = Output("pdftotext", {"-layout", "-enc", "UTF-8", "-f", number, "-l", number, pdf, "-"})
                                    .split('\n', Qt::SkipEmptyParts);
            lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
            whole += lines.join('\n') + '\n';
            QVERIFY2(lines.size() > 2, qPrintable(QStringLiteral("%1, page %2: %3").arg(golden.name).arg(page).arg(lines.join('\n'))));
            const QString stamp = OneLine(lines.takeLast());
            QVERIFY2(stamp.contains(QStringLiteral("Расчетная записка — Склад № 2"))
                         && stamp.endsWith(QStringLiteral("Лист %1 из %2").arg(page).arg(pages)),
                     qPrintable(stamp));
            // A page ends with what a heading or a label introduces, never with it.
            const QString last = lines.last().trimmed();
            static const QRegularExpression heading(QStringLiteral("^\\d+\\. \\S"));
            QVERIFY2(!last.endsWith(':') && !heading.match(last).hasMatch(), qPrintable(golden.name + (": " + last)));
            // No line is drawn twice, once hidden at the foot of a page.
            QVERIFY2(lines.first().trimmed() != previousLast, qPrintable(previousLast));
            previousLast = last;
        }
        // Each cell of the loads table stays on one line: γf and the design load intact.
        static const QRegularExpression designCell(QStringLiteral("^[\\d.,]+ × [\\d.,]+ = [\\d.,]+$"));
        int cells = 0;
        for (const QString &line : note_redo::NoteLines(CalculationNoteHtml(run, Header())))
            if (designCell.match(line).hasMatch()) {
                ++cells;
                QVERIFY2(whole.contains(line), qPrintable(line));
            }
        QCOMPARE(cells, golden.form.givenLoads ? 0 : 4);
    }
    // Fonts travel with the file.
    const QString pdf = dir.filePath("timber-defaults.pdf");
    const QStringList fonts = Output("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    const qsizetype embedded = fonts.first().indexOf(" emb ") + 1; // the column under the heading "emb"
    for (const QString &font : fonts.mid(2))
        QVERIFY2(font.mid(embedded, 3) == "yes", qPrintable(font));
}

namespace {

// The text in a rectangle of a PDF page, mm from the paper's top left corner.
QString CellText(const QString &pdf, int page, qreal xMm, qreal yMm, qreal wMm, qreal hMm)
{
    const auto dots = [](qreal mm) { return QString::number(qRound(mm / 25.4 * 144)); };
    const QString number = QString::number(page);
    return Output("pdftotext", {"-r", "144", "-f", number, "-l", number, "-x", dots(xMm), "-y", dots(yMm), "-W",
                                dots(wMm), "-H", dots(hMm), "-enc", "UTF-8", pdf, "-"})
        .simplified();
}

} // namespace

void TestNote::framedSheetsCarryTheTitleBlock()
{
    // The frame stands 20 mm from the left edge and 5 mm from the others; its
    // title block, 185 mm wide, is 40 mm high on the first sheet and 15 after.
    QTemporaryDir dir;
    const NoteTitleBlock block{QStringLiteral("Склад № 2"),     QStringLiteral("ООО «Проект»"),
                               QStringLiteral("Иванов И. И."),  QStringLiteral("Петров П. П."),
                               QStringLiteral("123-2026-КР.РР"), QStringLiteral("Р"),
                               QStringLiteral("Сидоров С. С."), QStringLiteral("Козлов К. К.")};
    const QString pdf = dir.filePath("framed.pdf");
    WriteCalculationNote(pdf, NoteFormat::Pdf, Finish(Form(false, '.')), Header(block));
    static const QRegularExpression pagesLine(QStringLiteral("Pages: +(\\d+)"));
    const int pages = pagesLine.match(Output("pdfinfo", {pdf})).captured(1).toInt();
    QVERIFY(pages >= 3);
    const qreal left = 20;
    const qreal bottom = 297 - 5;
    // The first sheet: each role with its name, the date of the calculation beside the author, the
    // designation, stage, sheet and sheet count, the organisation, the document's name.
    const qreal top = bottom - 40;
    const struct {
        qreal x, y, w, h;
        QString text;
    } first[] = {
        {left, top + 15, 20, 5, "Разраб."},         {left + 20, top + 15, 20, 5, "Иванов И. И."},
        {left + 55, top + 15, 10, 5, "01.03.26"},   {left, top + 20, 20, 5, "Пров."},
        {left + 20, top + 20, 20, 5, "Петров П. П."}, {left, top + 30, 20, 5, "Н. контр."},
        {left + 20, top + 30, 20, 5, "Сидоров С. С."}, {left, top + 35, 20, 5, "Утв."},
        {left + 20, top + 35, 20, 5, "Козлов К. К."}, {left + 65, top, 120, 15, "123-2026-КР.РР"},
        {left + 135, top + 15, 15, 5, "Стадия"},     {left + 135, top + 20, 15, 5, "Р"},
        {left + 150, top + 20, 15, 5, "1"},          {left + 165, top + 15, 20, 5, "Листов"},
        {left + 165, top + 20, 20, 5, QString::number(pages)}, {left + 135, top + 25, 50, 15, "ООО «Проект»"},
        {left + 45, top + 10, 10, 5, "Подп."},
    };
    for (const auto &cell : first)
        QCOMPARE(CellText(pdf, 1, cell.x + 0.3, cell.y + 0.3, cell.w - 0.6, cell.h - 0.6), cell.text);
    QVERIFY(CellText(pdf, 1, left + 65, top + 15, 70, 25).contains("Склад № 2. Расчетная записка"));
    // The text starts 5 mm inside the frame's top, keeps 5 mm above each sheet's
    // own block, and a following sheet fills the room the first sheet's taller
    // block takes.
    QVERIFY(CellText(pdf, 1, left + 0.3, 5.3, 184.4, 14).startsWith(QStringLiteral("Расчетная записка")));
    bool laterSheetFilled = false;
    for (int page = 1; page <= pages; ++page) {
        const qreal blockTop = bottom - (page == 1 ? 40 : 15);
        QCOMPARE(CellText(pdf, page, left + 0.3, blockTop - 5 + 0.3, 184.4, 4.4), QString());
        if (page > 1 && page < pages)
            laterSheetFilled = laterSheetFilled || !CellText(pdf, page, left + 0.3, bottom - 45, 184.4, 24.7).isEmpty();
    }
    QVERIFY(laterSheetFilled);
    // Every following sheet: the designation and its own number under «Лист».
    for (int page = 2; page <= pages; ++page) {
        const qreal next = bottom - 15;
        QCOMPARE(CellText(pdf, page, left + 65.3, next + 0.3, 109.4, 14.4), QStringLiteral("123-2026-КР.РР"));
        QCOMPARE(CellText(pdf, page, left + 175.3, next + 0.3, 9.4, 6.4), QStringLiteral("Лист"));
        QCOMPARE(CellText(pdf, page, left + 175.3, next + 7.3, 9.4, 7.4), QString::number(page));
        // The text keeps out of the block: nothing of it between the block and the frame's bottom.
        QVERIFY(!Output("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-enc", "UTF-8", pdf, "-"})
                     .contains(QStringLiteral("Лист %1 из").arg(page)));
    }
}

void TestNote::everyWordOfTheNoteIsPrinted()
{
    // Nothing of a note is lost between its sheets, framed or plain.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("words.pdf");
    // Words as a line may end them: at a space, or after a slash or a hyphen;
    // a private-use character, which has no glyph to read back, as a space.
    const auto words = [](QString text) {
        static const QRegularExpression space(QStringLiteral("\\s+"));
        static const QRegularExpression privateUse(QStringLiteral("\\p{Co}"));
        return text.replace(privateUse, QStringLiteral(" ")).replace('/', "/ ").replace('-', "- ").split(space, Qt::SkipEmptyParts);
    };
    for (const GoldenCase &golden : GoldenCases())
        for (const bool framed : {true, false}) {
            NoteTitleBlock block = golden.titleBlock;
            block.framed = framed;
            const FinishedRun run = Finish(golden.form, golden.rafter);
            WriteCalculationNote(pdf, NoteFormat::Pdf, run, Header(block));
            std::map<QString, int> printed;
            for (const QString &word : words(Output("pdftotext", {"-enc", "UTF-8", pdf, "-"})))
                ++printed[word];
            for (const QString &word : words(CalculationNoteDocument(run, Header(block))->toPlainText()))
                if (!word.contains(QChar::ObjectReplacementCharacter))
                    QVERIFY2(--printed[word] >= 0, qPrintable(QStringLiteral("%1, %2: %3").arg(golden.name, framed ? "framed" : "plain", word)));
        }
}

namespace {

// The note laid out for an A4 PDF at 300 dpi, as its sheets print it.
void LayOutForPdf(QTextDocument &note, const NoteTitleBlock &block, const QString &path)
{
    QPdfWriter pdf(path);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(300);
    NoteSheets sheets;
    sheets.titleBlock = block;
    PrintNotePages(note, pdf, sheets);
}

// The first text after each table that starts over the table instead of below it.
QStringList LaidOverTables(const QTextDocument &note, int &tables)
{
    QStringList over;
    for (QTextFrame *frame : note.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        QTextBlock after = note.findBlock(table->lastPosition() + 1);
        while (after.isValid() && after.text().isEmpty())
            after = after.next();
        ++tables;
        if (!after.isValid()
            || note.documentLayout()->blockBoundingRect(after).top() < note.documentLayout()->frameBoundingRect(table).bottom())
            over << after.text();
    }
    return over;
}

} // namespace

void TestNote::tableRowsStayOnOnePage()
{
    // Every cell of a row, every line of it, on one page, framed sheets and plain, in every golden note.
    QTemporaryDir dir;
    int rows = 0;
    int tables = 0;
    for (const GoldenCase &golden : GoldenCases()) {
        for (const bool framed : {true, false}) {
            NoteTitleBlock block = golden.titleBlock;
            block.framed = framed;
            const NoteHeader header = Header(block);
            const FinishedRun run = Finish(golden.form, golden.rafter);
            const std::unique_ptr<QTextDocument> note = CalculationNoteDocument(run, header);
            LayOutForPdf(*note, block, dir.filePath(QStringLiteral("rows.pdf")));
            const qreal pageHeight = note->pageSize().height();
            const auto pageOf = [&](const QTextBlock &textBlock, bool last) {
                const QTextLayout *layout = textBlock.layout();
                const qreal top = note->documentLayout()->blockBoundingRect(textBlock).top();
                const qreal y = layout->lineCount() > 0
                    ? top + layout->lineAt(last ? layout->lineCount() - 1 : 0).rect().bottom() - (last ? 0.5 : -0.5)
                    : top;
                return int(y / pageHeight);
            };
            for (QTextBlock textBlock = note->begin(); textBlock.isValid(); textBlock = textBlock.next()) {
                QTextTable *table = QTextCursor(textBlock).currentTable();
                if (!table || table->cellAt(textBlock.position()).row() < 0
                    || table->cellAt(textBlock.position()).firstPosition() != textBlock.position())
                    continue;
                const QTextTableCell cell = table->cellAt(textBlock.position());
                if (cell.column() != 0)
                    continue;
                ++rows;
                std::set<int> pages;
                for (int column = 0; column < table->columns(); ++column) {
                    const QTextTableCell other = table->cellAt(cell.row(), column);
                    for (auto it = other.begin(); !it.atEnd(); ++it)
                        if (const QTextBlock inner = it.currentBlock(); inner.isValid())
                            pages.insert({pageOf(inner, false), pageOf(inner, true)});
                }
                QVERIFY2(pages.size() == 1, qPrintable(QStringLiteral("%1 (%2), row %3 of a table: pages %4")
                                                           .arg(golden.name, framed ? "framed" : "plain")
                                                           .arg(cell.row())
                                                           .arg(*pages.begin() + 1)));
            }
            const QStringList over = LaidOverTables(*note, tables);
            QVERIFY2(over.isEmpty(), qPrintable(QString::fromUtf8(golden.name) + ": " + over.join(", ")));
        }
    }
    QVERIFY(rows > 500);
    QVERIFY(tables > 100);
}

void TestNote::tableEndingInBlanksKeepsWhatFollowsBelow()
{
    // The first table ends with the catalog's file name, which may be anything a file
    // may be named: it prints as its characters, and one of blanks stays as it is and
    // keeps the heading after the table below it. (Control characters are refused
    // before any note.)
    QTemporaryDir dir;
    const FinishedRun run = Finish(Form(false, '.'));
    const QString invisible = QString(QChar(0x200B)) + QChar(0xFEFF) + QChar(0x2060) + QChar(0x00AD);
    const QString reversed = QChar(0x202E) + QStringLiteral("lmx.tnemartroS");
    const std::pair<QString, QString> names[] = {
        {QStringLiteral("   "), QStringLiteral("   &nbsp;")},
        {QString(QChar(0x3000)), QString(QChar(0x3000)) + QStringLiteral("&nbsp;")},
        {QString(QChar::Nbsp), QString(QChar::Nbsp) + QStringLiteral("&nbsp;")},
        {invisible, invisible},
        {reversed, reversed},
        {QStringLiteral("<img src=x onerror=alert(1)>&amp;.xml"),
         QStringLiteral("&lt;img src=x onerror=alert(1)&gt;&amp;amp;.xml")},
        {QChar(0xE000) + QStringLiteral("1") + QChar(0xE001), QStringLiteral("&#57344;1&#57345;")},
        {QString(250, QLatin1Char('x')), QString(250, QLatin1Char('x'))},
    };
    for (const auto &[name, cell] : names) {
        NoteHeader header = Header();
        header.catalogPath = dir.filePath(name);
        const std::unique_ptr<QTextDocument> note = CalculationNoteDocument(run, header);
        QVERIFY(note->toHtml().contains(QStringLiteral(">Сортамент<")));
        LayOutForPdf(*note, header.titleBlock, dir.filePath(QStringLiteral("blank.pdf")));
        int tables = 0;
        const QStringList over = LaidOverTables(*note, tables);
        QVERIFY2(over.isEmpty(), qPrintable(over.join(", ")));
        QVERIFY(tables > 5);
        QVERIFY2(CalculationNoteHtml(run, header).contains(QStringLiteral("<td>Сортамент</td><td>") + cell + QStringLiteral("</td>")),
                 qPrintable(cell));
    }
}

void TestNote::titleBlockTextIsPlainOnTheSheets_data()
{
    // Texts a case or a batch line may hold in a title-block field (control characters and NUL
    // are refused before a note is made); each is drawn as its characters, never read.
    QTest::addColumn<QString>("designation");
    QTest::addColumn<QString>("visible"); // what a reader sees of it in the block
    QTest::newRow("markup") << "<b>12</b>&amp;<img src=x>" << "<b>12</b>&amp;<imgsrc=x>";
    QTest::newRow("the note's figure markers") << QString(QChar(0xE000)) + "3" + QChar(0xE001) + "-КР" << "3-КР";
    // The override turns its own cell's text round, and nothing beyond the cell.
    QTest::newRow("bidi override") << QString(QChar(0x202E)) + "РК-21" << "12-КР";
    QTest::newRow("zero-width and BOM") << QString(QChar(0xFEFF)) + "12" + QChar(0x200B) + "-КР" << "12-КР";
    QTest::newRow("500 characters") << QString(500, u'Ж') << "Ж";
}

void TestNote::titleBlockTextIsPlainOnTheSheets()
{
    QFETCH(QString, designation);
    QFETCH(QString, visible);
    QVERIFY(!TitleBlockFieldFault(designation));
    NoteTitleBlock block;
    block.designation = designation;
    block.organization = designation;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("hostile.pdf");
    WriteCalculationNote(pdf, NoteFormat::Pdf, Finish(Form(true, '.')), Header(block));
    static const QRegularExpression pagesLine(QStringLiteral("Pages: +(\\d+)"));
    const int pages = pagesLine.match(Output("pdfinfo", {pdf})).captured(1).toInt();
    QVERIFY(pages >= 3);
    // The designation's cell on the first sheet and on the last; a long one is cut, not spilled.
    // Read without blanks and the characters that draw nothing.
    const auto shown = [](QString text) {
        return text.remove(QRegularExpression(QStringLiteral("[\\s\\x{202E}\\x{200B}\\x{FEFF}\\x{E000}\\x{E001}…]")));
    };
    QVERIFY2(shown(CellText(pdf, 1, 20 + 65.3, 297 - 45 + 0.3, 119.4, 14.4)).contains(visible),
             qPrintable(CellText(pdf, 1, 20 + 65.3, 297 - 45 + 0.3, 119.4, 14.4)));
    QVERIFY(shown(CellText(pdf, pages, 20 + 65.3, 297 - 20 + 0.3, 109.4, 14.4)).contains(visible));
    QCOMPARE(CellText(pdf, pages, 20 + 175.3, 297 - 20 + 7.3, 9.4, 7.4), QString::number(pages));
    // The OpenDocument text's blocks hold it as the characters of their cells.
    const QString odt = dir.filePath("hostile.odt");
    WriteCalculationNote(odt, NoteFormat::Odt, Finish(Form(true, '.')), Header(block));
    QXmlStreamReader styles(PackageFile(odt, QStringLiteral("styles.xml")));
    int cells = 0;
    while (!styles.atEnd()) {
        styles.readNext();
        if (styles.isStartElement() && styles.name() == QStringLiteral("text-box"))
            cells += styles.readElementText(QXmlStreamReader::IncludeChildElements) == designation;
    }
    QVERIFY2(!styles.hasError(), qPrintable(styles.errorString()));
    QCOMPARE(cells, 3); // the designation on both blocks, the organisation on the first
    // The plain stamp's title holds the object as text too. The two characters XML cannot
    // hold are refused before any note, as control characters are.
    for (const QChar noncharacter : {QChar(0xFFFE), QChar(0xFFFF)})
        QVERIFY(TitleBlockFieldFault(designation.left(kMaxTitleBlockCharacters - 1) + noncharacter));
    NoteTitleBlock plain;
    const QString object = designation;
    plain.object = object;
    plain.framed = false;
    WriteCalculationNote(odt, NoteFormat::Odt, Finish(Form(true, '.')), Header(plain));
    QXmlStreamReader plainStyles(PackageFile(odt, QStringLiteral("styles.xml")));
    QString stamp;
    while (!plainStyles.atEnd()) {
        plainStyles.readNext();
        if (plainStyles.isStartElement() && plainStyles.name() == QStringLiteral("footer"))
            stamp = plainStyles.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    QVERIFY2(!plainStyles.hasError(), qPrintable(plainStyles.errorString()));
    QCOMPARE(stamp, QStringLiteral("Расчетная записка — ") + object + QStringLiteral("Лист 1 из 1"));
    // The HTML page keeps it as text.
    const QString html = CalculationNoteHtml(Finish(Form(true, '.')), Header(block));
    QVERIFY(html.contains("<td>Обозначение документа</td><td>" + NoteFigures::Escaped(designation.toHtmlEscaped())
                          + "</td>"));
}

void TestNote::openDocumentText()
{
    QTemporaryDir dir;
    const QString odt = dir.filePath("note.odt");
    NoteTitleBlock block;
    block.designation = QStringLiteral("123-2026-КР.РР");
    WriteCalculationNote(odt, NoteFormat::Odt, Finish(Form(false, ',')), Header(block));
    // unzip checks every entry's checksum.
    QVERIFY(Output("unzip", {"-tq", odt}).contains("No errors detected"));
    QCOMPARE(Output("unzip", {"-p", odt, "mimetype"}), QStringLiteral("application/vnd.oasis.opendocument.text"));
    const std::vector<PackageEntry> entries = ReadZipPackage(ReadAll(odt));
    QCOMPARE(entries.front().name, QStringLiteral("mimetype"));
    QMap<QString, QByteArray> files;
    for (const PackageEntry &entry : entries)
        files.insert(entry.name, entry.data);
    const QString content = QString::fromUtf8(files.value("content.xml"));
    QVERIFY(content.contains("Прочность обеспечена."));
    // Every drawing is its SVG, the picture Qt wrote only its fallback; the manifest lists both.
    const QString manifest = QString::fromUtf8(files.value("META-INF/manifest.xml"));
    for (const char *drawing : {"tevrin-scheme", "tevrin-diagram-m", "tevrin-diagram-q", "tevrin-diagram-n"}) {
        const QString svg = QStringLiteral("Pictures/%1.svg").arg(drawing);
        const QRegularExpression frame(QStringLiteral("<draw:frame draw:name=\"%1.png\"[^>]*>\\s*<draw:image xlink:href=\"%2\" "
                                                      "draw:mime-type=\"image/svg\\+xml\"/>\\s*<draw:image xlink:href=\"Pictures/")
                                           .arg(drawing, svg));
        QVERIFY2(frame.match(content).hasMatch(), drawing);
        QVERIFY(manifest.contains("manifest:media-type=\"image/svg+xml\" manifest:full-path=\"" + svg + "\""));
        QXmlStreamReader reader(files.value(svg));
        QVERIFY(reader.readNextStartElement());
        QCOMPARE(reader.name(), QStringLiteral("svg"));
    }
    QVERIFY(manifest.contains("manifest:full-path=\"styles.xml\""));
    // The first paragraph alone starts the first sheet's page, with the full block; the pages after
    // it are the following sheets' (styles.xml: openDocumentSheetsAsKept).
    static const QRegularExpression opening(QStringLiteral("<office:text>\\s*<text:p text:style-name=\"([^\"]+)\">"
                                                           "<text:span[^>]*>Расчетная записка<"));
    const QString openingStyle = opening.match(content).captured(1);
    QVERIFY(!openingStyle.isEmpty());
    QVERIFY(content.contains(QStringLiteral("<style:style style:name=\"%1\" style:family=\"paragraph\" "
                                            "style:master-page-name=\"FirstSheet\">").arg(openingStyle)));
    QCOMPARE(content.count("style:master-page-name="), 1);
    // A heading or a label goes to the page of what follows it; a table's row is never split.
    for (const char *kept : {"Эпюра M, кг·м", "Исходные данные", "Значения, прочитанные расчетом"}) {
        const QRegularExpression paragraph(
            QStringLiteral("<text:p text:style-name=\"(p\\d+)\"><text:span[^>]*>(\\d+\\. )?%1").arg(kept));
        const QString style = paragraph.match(content).captured(1);
        QVERIFY2(!style.isEmpty(), kept);
        const QRegularExpression keeping(QStringLiteral("style:name=\"%1\" style:family=\"paragraph\">\\s*"
                                                        "<style:paragraph-properties[^>]*fo:keep-with-next=\"always\"")
                                             .arg(style));
        QVERIFY2(keeping.match(content).hasMatch(), kept);
    }
    QVERIFY(!content.contains("fo:text-indent"));
    QVERIFY(content.contains("<table:table-row table:style-name=\"RowKeptWhole\">"));
    QVERIFY(!content.contains("<table:table-row>"));
    QVERIFY(content.contains("<style:table-row-properties fo:keep-together=\"always\"/>"));
    for (const char *xml : {"content.xml", "styles.xml", "META-INF/manifest.xml"}) {
        QXmlStreamReader reader(files.value(xml));
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(QString(xml) + ": " + reader.errorString()));
    }
}

void TestNote::openDocumentSheetsAsKept()
{
    // The page layout, frame and title blocks of the OpenDocument text, whole, framed and
    // plain; TEVRIN_WRITE_NOTE_FIXTURES=1 writes today's over the kept ones.
    const bool write = qEnvironmentVariableIntValue("TEVRIN_WRITE_NOTE_FIXTURES") == 1;
    NoteTitleBlock framed{QStringLiteral("Склад № 2"),   QStringLiteral("ООО «Проект»"), QStringLiteral("Иванов И. И."),
                          QStringLiteral("Петров П. П."), QStringLiteral("123-2026-КР.РР"), QStringLiteral("Р"),
                          QStringLiteral("Сидоров С. С."), QStringLiteral("Козлов К. К.")};
    NoteTitleBlock plain = framed;
    plain.framed = false;
    for (const auto &[name, block] : {std::pair{"odt-styles-framed.xml", framed}, {"odt-styles-plain.xml", plain}}) {
        QTemporaryDir dir;
        const QString odt = dir.filePath("note.odt");
        WriteCalculationNote(odt, NoteFormat::Odt, Finish(Form(true, '.')), Header(block));
        // Only a framed note's first paragraph starts a page of its own style.
        QCOMPARE(PackageFile(odt, QStringLiteral("content.xml")).contains("style:master-page-name=\"FirstSheet\""),
                 block.framed);
        // Kept an element to a line, to be read and compared by lines.
        const QStringList styles =
            QString::fromUtf8(PackageFile(odt, QStringLiteral("styles.xml"))).replace("><", ">\n<").split('\n');
        QFile file(QStringLiteral(TEVRIN_NOTE_FIXTURES "/") + name);
        if (write) {
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(styles.join('\n').toUtf8() + '\n');
            continue;
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QStringList kept = QString::fromUtf8(file.readAll()).split('\n');
        kept.removeLast();
        QCOMPARE(styles, kept);
    }
}

void TestNote::decimalsAsShown_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a half goes away from zero") << 1406.25 << 1 << "1406,3";
    QTest::newRow("a carry adds a digit") << 9.9996 << 3 << "10,000";
    QTest::newRow("small, in fixed notation") << 0.000123 << 5 << "0,00012";
    QTest::newRow("large, in fixed notation, every digit") << 12345678.9 << 1 << "12345678,9";
    QTest::newRow("below half the last digit") << 0.004 << 2 << "0,00";
    QTest::newRow("whole") << 230.0 << 0 << "230";
}

void TestNote::decimalsAsShown()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(NoteDecimal(value, decimals, ',')), shown);
}

void TestNote::formatFromExtension()
{
    QCOMPARE(NoteFormatOf("a/note.PDF"), std::optional(NoteFormat::Pdf));
    QCOMPARE(NoteFormatOf("note.html"), std::optional(NoteFormat::Html));
    QCOMPARE(NoteFormatOf("note.htm"), std::optional(NoteFormat::Html));
    QCOMPARE(NoteFormatOf("note.Odt"), std::optional(NoteFormat::Odt));
    QCOMPARE(NoteFormatOf("note.txt"), std::nullopt);
    QCOMPARE(NoteFormatOf("pdf"), std::nullopt);
}

void TestNote::failedWriteNamesTheFile()
{
    QTemporaryDir dir;
    const FinishedRun run = Finish(Form(true, '.'));
    for (const char *name : {"no-such-folder/note.pdf", "no-such-folder/note.odt"}) {
        try {
            WriteCalculationNote(dir.filePath(name), *NoteFormatOf(name), run, {});
            QFAIL("a note into a missing folder was written");
        } catch (const Error &error) {
            QVERIFY(QString::fromStdString(error.Text()).contains(QFileInfo(name).fileName()));
        }
    }
}

QTEST_MAIN(TestNote)
#include "test_note.moc"
