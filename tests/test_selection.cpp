// Selection over every steel type of the shipped catalog and over the standard
// timber sizes, held to brute force: every designation and every size run
// through the plain calculation, the lightest or smallest passing one taken.
#include "error_of.h"
#include "profile_catalog.h"
#include "further_checks.h"
#include "profile_types.h"
#include "selection.h"
#include "timber_sizes.h"
#include "timber_sizes_file.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tevrin;

Q_DECLARE_METATYPE(std::function<void(tevrin::FormState &)>)

namespace {

using Change = std::function<void(FormState &)>;

const QString kCatalogPath = QStringLiteral(TEVRIN_DATA_DIR "/Sortament.xml");
const QString kTimberSizesPath = QStringLiteral(TEVRIN_DATA_DIR "/timber-sizes.csv");

struct Catalog {
    ProfileCatalog rafter{[] { return kCatalogPath; }, QChar('.')};
    ProfileCatalog lathing{[] { return kCatalogPath; }, QChar('.')};

    std::vector<TypeDesignations> AllTypes()
    {
        std::vector<TypeDesignations> types;
        for (const char *type : kProfileTypeNames) {
            TypeDesignations &entry = types.emplace_back(TypeDesignations{type, {}});
            for (const QString &mark : rafter.ListMarks(TypeKey(type)))
                entry.marks.push_back(mark.toStdString());
        }
        return types;
    }
};

struct Passed {
    double mass = 0;
    bool complete = false; // every governing check made
};

// One candidate through the plain run and the further checks: what it is when it
// passes bending, deflection and every further check made.
std::optional<Passed> Passing(const FormState &form, const ProfileLookup &lookup)
{
    try {
        RunOutcome outcome = RunCalculation(form, lookup, [](const std::string &) {});
        auto *run = std::get_if<FinishedRun>(&outcome);
        if (!run || !run->check.strengthOk || !run->check.deflectionOk)
            return std::nullopt;
        const FurtherChecks further = CheckFurther(*run);
        const bool shearOk = !further.shear || further.shear->stress <= further.shear->resistance;
        const bool platesOk = std::all_of(further.localStability.begin(), further.localStability.end(),
                                          [](const LocalStabilityCheck &c) { return c.slenderness <= c.limit; });
        if (shearOk && platesOk)
            return Passed{run->rafterProfile ? run->rafterProfile->p : 0, further.complete};
    } catch (const Error &) {
    }
    return std::nullopt;
}

} // namespace

class TestSelection : public QObject {
    Q_OBJECT

private slots:
    void steelOverEveryTypeIsTheLightestByBruteForce_data();
    void steelOverEveryTypeIsTheLightestByBruteForce();
    void steelTiesAndTypesWithoutRows();
    void timberIsTheSmallestSizeByBruteForce_data();
    void timberIsTheSmallestSizeByBruteForce();
    void timberTiesGoToTheDeeperSection();
    void timberSizesTable();
    void timberSizesTableFaults_data();
    void timberSizesTableFaults();
    void timberSizesFileFaults();

private:
    Catalog catalog;
};

void TestSelection::steelOverEveryTypeIsTheLightestByBruteForce_data()
{
    QTest::addColumn<Change>("change");
    QTest::newRow("window's defaults") << Change([](FormState &) {});
    QTest::newRow("long spans, С345") << Change([](FormState &f) {
        f.spanA = "6500";
        f.spanB = "5200";
        f.steelGradeIndex = 5;
    });
    QTest::newRow("given loads, steep") << Change([](FormState &f) {
        f.givenLoads = true;
        f.qDesign = "450";
        f.qNorm = "310";
        f.slope = "55";
    });
    QTest::newRow("timber lathing, heavy snow") << Change([](FormState &f) {
        f.woodenLathing = true;
        f.snow = "320";
        f.rafterStep = "900";
    });
    QTest::newRow("С590К: most thicknesses fall back to 200 MPa") << Change([](FormState &f) {
        f.steelGradeIndex = 12;
    });
}

void TestSelection::steelOverEveryTypeIsTheLightestByBruteForce()
{
    QFETCH(Change, change);
    FormState form;
    form.rafterType = kProfileTypeNames[kDefaultProfileType];
    form.lathType = kProfileTypeNames[0];
    form.lathMark = catalog.rafter.FirstMark(TypeKey(form.lathType)).toStdString();
    change(form);
    const ProfileLookup lookup = LookupOver(catalog.rafter, catalog.lathing);
    const std::vector<TypeDesignations> types = catalog.AllTypes();
    const Selection all = SelectLightestSteel(form, types, lookup);

    // Every designation of every type through the plain run. Each type asked for
    // by name must give that type's lightest passing; over every type the lightest
    // passing one whose governing checks are all made wins, the earlier type among
    // equal masses; a type whose table is for other steels is never run.
    SteelSelectionRules byName;
    byName.admitUnchecked = true;
    std::optional<std::pair<std::string, std::string>> lightest;
    double lightestMass = 0;
    std::size_t runs = 0;
    std::vector<std::string> otherSteel;
    std::vector<double> completeMasses; // of every candidate that could be chosen over every type
    for (const TypeDesignations &type : types) {
        const bool steelFits = TypeAdmitsSteel(type.type, form.steelGradeIndex);
        if (!steelFits)
            otherSteel.push_back(type.type);
        std::optional<std::string> typeLightest;
        double typeMass = 0;
        FormState candidate = form;
        candidate.rafterType = type.type;
        for (const std::string &marka : type.marks) {
            candidate.rafterMark = marka;
            const std::optional<Passed> passed = steelFits ? Passing(candidate, lookup) : std::nullopt;
            runs += steelFits;
            if (!passed)
                continue;
            if (!typeLightest || passed->mass < typeMass) {
                typeLightest = marka;
                typeMass = passed->mass;
            }
            if (passed->complete)
                completeMasses.push_back(passed->mass);
            if (passed->complete && (!lightest || passed->mass < lightestMass)) {
                lightest.emplace(type.type, marka);
                lightestMass = passed->mass;
            }
        }
        const Selection own = SelectLightestSteel(form, {type}, lookup, nullptr, byName);
        QCOMPARE(own.selected.has_value(), typeLightest.has_value());
        if (typeLightest)
            QCOMPARE(own.selected->marka, *typeLightest);
    }
    QCOMPARE(all.candidatesRun, runs);
    QCOMPARE(all.typesOfOtherSteel, otherSteel);
    QVERIFY(lightest);
    QVERIFY(all.selected);
    QCOMPARE(std::make_pair(all.selected->type, all.selected->marka), *lightest);
    QVERIFY(SearchedByDefault(all.selected->type));
    // The runners-up are the next lightest that could be chosen, in order.
    std::sort(completeMasses.begin(), completeMasses.end());
    QVERIFY(completeMasses.size() > kRunnersUp);
    QCOMPARE(all.runnersUp.size(), kRunnersUp);
    for (std::size_t i = 0; i < kRunnersUp; ++i)
        QCOMPARE(all.runnersUp[i].result.finished->rafterProfile->p, completeMasses[i + 1]);
    // The shipped catalog has no thin-walled channels or I-beams.
    QCOMPARE(all.typesWithoutRows, (std::vector<std::string>{kProfileTypeNames[4], kProfileTypeNames[12]}));
}

void TestSelection::steelTiesAndTypesWithoutRows()
{
    // Masses by designation; "heavy" fails the strength check, the rest pass.
    const std::map<std::string, double> masses{{"A1", 12}, {"A2", 9}, {"A3", 9}, {"B1", 9}, {"C1", 7}, {"heavy", 1}};
    ProfileLookup lookup;
    lookup.findProfile = [&masses](const std::string &type, const std::string &marka) {
        ProfileRecord profile;
        profile.type = type;
        profile.marka = marka;
        profile.ts = profile.tf = 0.8;
        profile.ix = 100000;
        profile.wx = marka == "heavy" ? 0.5 : 5000;
        profile.p = masses.at(marka);
        return profile;
    };
    lookup.findProfileMass = [](const std::string &, const std::string &) { return 3.0; };
    FormState form;
    // Types the program does not know: chosen only when asked for by name.
    SteelSelectionRules byName;
    byName.admitUnchecked = true;
    const struct {
        std::vector<TypeDesignations> types;
        std::string type;
        std::string marka;
    } cases[] = {
        {{{"A", {"A1", "A2", "A3"}}, {"B", {"B1"}}}, "A", "A2"}, // equal masses: the type first, then the row first
        {{{"B", {"B1"}}, {"A", {"A1", "A2", "A3"}}}, "B", "B1"},
        {{{"A", {"A1", "A2"}}, {"Empty", {}}, {"C", {"heavy", "C1"}}}, "C", "C1"}, // the lighter wins; failures never do
    };
    for (const auto &c : cases) {
        const Selection selection = SelectLightestSteel(form, c.types, lookup, nullptr, byName);
        QVERIFY(selection.selected);
        QCOMPARE(selection.selected->type, c.type);
        QCOMPARE(selection.selected->marka, c.marka);
    }
    const Selection withEmpty = SelectLightestSteel(form, cases[2].types, lookup, nullptr, byName);
    QCOMPARE(withEmpty.typesWithoutRows, std::vector<std::string>{"Empty"});
    QCOMPARE(withEmpty.candidatesRun, std::size_t(4));
    const Selection nothing = SelectLightestSteel(form, {{"Empty", {}}, {"C", {"heavy"}}}, lookup, nullptr, byName);
    QVERIFY(!nothing.selected);
    QCOMPARE(nothing.typesWithoutRows, std::vector<std::string>{"Empty"});
    // Not asked for by name, a candidate whose governing checks are not made is never chosen.
    QVERIFY(!SelectLightestSteel(form, cases[0].types, lookup).selected);
}

void TestSelection::timberIsTheSmallestSizeByBruteForce_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("minThickness");
    QTest::addColumn<double>("maxRatio");
    QTest::newRow("window's defaults") << Change([](FormState &) {}) << 40 << 5.0;
    QTest::newRow("grade 1, short spans") << Change([](FormState &f) {
        f.woodGrade = "1";
        f.spanA = "2800";
        f.spanB = "2600";
    }) << 40 << 5.0;
    QTest::newRow("grade 3, given loads") << Change([](FormState &f) {
        f.woodGrade = "3";
        f.givenLoads = true;
        f.qDesign = "260";
        f.qNorm = "180";
    }) << 40 << 5.0;
    QTest::newRow("thin boards allowed") << Change([](FormState &f) { f.spanA = f.spanB = "2500"; }) << 16 << 20.0;
    QTest::newRow("stocky only") << Change([](FormState &) {}) << 60 << 3.0;
    // 50 x 175 lies at 3.5 thicknesses, 60 x 200 at 3.33: a ratio cut to 3 loses both.
    QTest::newRow("a ratio between whole numbers") << Change([](FormState &) {}) << 50 << 3.5;
    QTest::newRow("nothing passes") << Change([](FormState &f) { f.spanA = "12000"; }) << 40 << 5.0;
}

void TestSelection::timberIsTheSmallestSizeByBruteForce()
{
    QFETCH(Change, change);
    QFETCH(int, minThickness);
    QFETCH(double, maxRatio);
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    change(form);
    const std::vector<TimberSize> sizes = ReadTimberSizes(kTimberSizesPath);
    const TimberLimits limits{minThickness, maxRatio};
    std::vector<std::pair<int, int>> candidates;
    const Selection selection = SelectTimberSize(form, sizes, limits, [&candidates](const Candidate &c) {
        candidates.emplace_back(c.size.thicknessMm, c.size.widthMm);
    });

    // Every standard size through the plain run; the limits applied to the sizes as typed.
    std::optional<std::pair<int, int>> smallest;
    std::vector<std::pair<int, int>> withinLimits;
    for (const TimberSize &size : sizes) {
        FormState candidate = form;
        candidate.woodWidth = QByteArray::number(size.thicknessMm).toStdString();
        candidate.woodHeight = QByteArray::number(size.widthMm).toStdString();
        const bool rafter = size.thicknessMm >= minThickness && size.widthMm <= maxRatio * size.thicknessMm;
        if (rafter)
            withinLimits.emplace_back(size.thicknessMm, size.widthMm);
        if (!rafter || !Passing(candidate, {}))
            continue;
        const auto area = [](const std::pair<int, int> &s) { return s.first * s.second; };
        const std::pair<int, int> here(size.thicknessMm, size.widthMm);
        if (!smallest || area(here) < area(*smallest) || (area(here) == area(*smallest) && here.second > smallest->second))
            smallest = here;
    }
    QCOMPARE(candidates, withinLimits);
    QCOMPARE(selection.candidatesRun, candidates.size());
    QCOMPARE(selection.selected.has_value(), smallest.has_value());
    if (smallest) {
        const TimberSize &chosen = selection.selected->size;
        QCOMPARE(std::make_pair(int(chosen.thicknessMm), int(chosen.widthMm)), *smallest);
    }
}

void TestSelection::timberTiesGoToTheDeeperSection()
{
    // 50 x 200 and 40 x 250 have the same area; both pass.
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    form.givenLoads = true;
    form.qDesign = "50";
    form.qNorm = "30";
    const std::vector<TimberSize> sizes{{50, 200}, {40, 250}, {60, 200}};
    int passing = 0;
    const Selection selection = SelectTimberSize(form, sizes, {40, 10}, [&passing](const Candidate &c) {
        passing += c.result.PassesBothChecks();
    });
    QCOMPARE(passing, 3);
    QVERIFY(selection.selected);
    QCOMPARE(selection.selected->size.thicknessMm, 40);
    QCOMPARE(selection.selected->size.widthMm, 250);
    // The choice carries its own run.
    QCOMPARE(selection.selected->result.finished->input.woodWidthMm, 40);
    QCOMPARE(selection.selected->result.finished->input.woodHeightMm, 250);
}

void TestSelection::timberSizesTable()
{
    const std::vector<TimberSize> sizes = ReadTimberSizes(kTimberSizesPath);
    QCOMPARE(sizes.size(), std::size_t(106));
    QCOMPARE(std::make_pair(sizes.front().thicknessMm, sizes.front().widthMm), std::make_pair(16, 75));
    QCOMPARE(std::make_pair(sizes.back().thicknessMm, sizes.back().widthMm), std::make_pair(250, 250));
    const std::size_t rafters = std::count_if(sizes.begin(), sizes.end(), [](const TimberSize &s) {
        return WithinLimits(s, TimberLimits{});
    });
    QCOMPARE(rafters, std::size_t(65));
    const std::vector<TimberSize> windows = ParseTimberSizes("thickness_mm,width_mm\r\n50,200\r\n\r\n75,150");
    QCOMPARE(windows.size(), std::size_t(2));
    QCOMPARE(windows[1].widthMm, 150);
}

void TestSelection::timberSizesTableFaults_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("error");
    QTest::newRow("no header") << QByteArray("50,200\n") << "строка 1: ожидался заголовок \"thickness_mm,width_mm\"";
    QTest::newRow("only the header") << QByteArray("thickness_mm,width_mm\n") << "в таблице нет ни одного размера";
    QTest::newRow("no comma") << QByteArray("thickness_mm,width_mm\n50,200\n50 225\n")
                              << "строка 3: ожидались толщина и ширина через запятую";
    QTest::newRow("a fraction") << QByteArray("thickness_mm,width_mm\n50.5,200\n")
                                << "строка 2: '50.5' не целое число миллиметров от 1 до 10000";
    QTest::newRow("zero") << QByteArray("thickness_mm,width_mm\n0,200\n")
                          << "строка 2: '0' не целое число миллиметров от 1 до 10000";
    QTest::newRow("blank after the comma") << QByteArray("thickness_mm,width_mm\n50, 200\n")
                                           << "строка 2: ' 200' не целое число миллиметров от 1 до 10000";
    QTest::newRow("a third column") << QByteArray("thickness_mm,width_mm\n50,200,1\n")
                                    << "строка 2: '200,1' не целое число миллиметров от 1 до 10000";
}

void TestSelection::timberSizesTableFaults()
{
    QFETCH(QByteArray, table);
    QFETCH(QString, error);
    QCOMPARE(ErrorOf([&] { ParseTimberSizes(table.toStdString()); }), error);
}

void TestSelection::timberSizesFileFaults()
{
    QTemporaryDir dir;
    const QString prefix = QStringLiteral("Таблица размеров пиломатериалов \"%1\" не прочитана: ");
    const QString missing = dir.filePath("missing.csv");
    QCOMPARE(ErrorOf([&] { ReadTimberSizes(missing); }), prefix.arg(missing) + "No such file or directory");
    QCOMPARE(ErrorOf([&] { ReadTimberSizes(dir.path()); }), prefix.arg(dir.path()) + "это не обычный файл");
    // A FIFO in its place neither blocks nor is read.
    const QString fifo = dir.filePath("fifo.csv");
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(ErrorOf([&] { ReadTimberSizes(fifo); }), prefix.arg(fifo) + "это не обычный файл");
    QFile big(dir.filePath("big.csv"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write("thickness_mm,width_mm\n" + QByteArray("50,200\n").repeated(10000));
    big.close();
    QCOMPARE(ErrorOf([&] { ReadTimberSizes(big.fileName()); }), prefix.arg(big.fileName()) + "файл больше 64 КБ");
    QFile bad(dir.filePath("bad.csv"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("thickness_mm,width_mm\n50,x\n");
    bad.close();
    QCOMPARE(ErrorOf([&] { ReadTimberSizes(bad.fileName()); }),
             prefix.arg(bad.fileName()) + "строка 2: 'x' не целое число миллиметров от 1 до 10000");
}

QTEST_GUILESS_MAIN(TestSelection)
#include "test_selection.moc"
