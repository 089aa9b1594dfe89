// Loads, statics, the timber and steel checks and the steel resistance table.
#include "error_of.h"
#include "beam_diagrams.h"
#include "example_profiles.h"
#include "loads.h"
#include "numbers.h"
#include "statics.h"
#include "steel.h"
#include "wood.h"

#include <QtTest>

#include <cfloat>
#include <cmath>

using namespace tevrin;

// QCOMPARE is fuzzy for floating point; these values must agree to the last bit.
#define QCOMPARE_EXACT(actual, expected)                                                      \
    QVERIFY2((actual) == (expected), qPrintable(QString("%1 differs from %2")                  \
                                                    .arg(double(actual), 0, 'g', 17)           \
                                                    .arg(double(expected), 0, 'g', 17)))

namespace {

// The window's default inputs, in metres.
RafterInput DefaultInput(RafterKind rafter, RafterKind lathing)
{
    RafterInput in;
    in.rafterKind = rafter;
    in.lathKind = lathing;
    in.spanA = StoreFloat(4000 * 0.001L);
    in.spanB = StoreFloat(3000 * 0.001L);
    in.slopeDeg = 30;
    in.rafterStep = StoreFloat(1200 * 0.001L);
    in.lathStep = StoreFloat(350 * 0.001L);
    in.lathWidth = StoreFloat(100 * 0.001L);
    in.lathHeight = StoreFloat(32 * 0.001L);
    in.coverWeight = 10;
    in.snowLoad = 120;
    in.snowFactor = StoreFloat(1.6L);
    in.woodWidth = StoreFloat(50 * 0.001L);
    in.woodHeight = StoreFloat(150 * 0.001L);
    in.woodWidthMm = 50;
    in.woodHeightMm = 150;
    in.woodGrade = "2";
    return in;
}

} // namespace

class TestCalculation : public QObject {
    Q_OBJECT
private slots:
    void slopeFunctions_data();
    void slopeFunctions();
    void snowIncreaseBand();
    void timberWorkedExample();
    void steelWorkedExample();
    void givenLoads();
    void loadFaults_data();
    void loadFaults();
    void equalAndZeroSpans();
    void beamDiagrams_data();
    void beamDiagrams();
    void woodStrengthClasses_data();
    void woodStrengthClasses();
    void woodSection();
    void woodReserve();
    void woodFaults_data();
    void woodFaults();
    void steelResistance_data();
    void steelResistance();
    void rolledThickness();
    void steelChecks();
    void steelFaults_data();
    void steelFaults();
    void deflectionSpanComesAfterTheStress();
};

void TestCalculation::slopeFunctions_data()
{
    QTest::addColumn<float>("slope");
    QTest::addColumn<float>("cosine");
    QTest::addColumn<float>("snowCoefficient");
    QTest::newRow("0") << 0.0f << 1.0f << 1.0f;
    QTest::newRow("25") << 25.0f << 0.90630782f << 1.0f;
    // pi is taken as 3.141592: the cosines lie a hair above the true ones.
    QTest::newRow("25.5") << 25.5f << 0.90258533f << 0.98571426f;
    QTest::newRow("30") << 30.0f << 0.86602545f << 0.85714287f;
    QTest::newRow("45") << 45.0f << 0.70710689f << 0.42857143f;
    QTest::newRow("60") << 60.0f << 0.50000018f << 0.0f;
    QTest::newRow("75") << 75.0f << 0.25881931f << 0.0f;
    QTest::newRow("90") << 90.0f << 3.2679489e-7f << 0.0f;
}

void TestCalculation::slopeFunctions()
{
    QFETCH(float, slope);
    QFETCH(float, cosine);
    QFETCH(float, snowCoefficient);
    QCOMPARE_EXACT(SlopeCosine(slope), cosine);
    QCOMPARE_EXACT(SnowCoefficient(slope), snowCoefficient);
}

void TestCalculation::snowIncreaseBand()
{
    // Snow 100 kg/m2 at a zero snow factor leaves only the snow in qNorm after
    // the dead loads are zeroed.
    for (const auto &[slope, increased] : {std::pair{19.9f, false}, {20.0f, true}, {30.0f, true}, {30.1f, false}}) {
        RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
        in.slopeDeg = slope;
        in.snowLoad = 100;
        const RafterLoads loads = ComputeRafterLoads(in, 0, nullptr);
        QCOMPARE_EXACT(loads.snowAreaLoad, increased ? 125.0f : 100.0f);
    }
}

void TestCalculation::timberWorkedExample()
{
    const RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    const RafterLoads loads = ComputeRafterLoads(in, 0, nullptr);
    QCOMPARE_EXACT(loads.snowAreaLoad, 150.0f);
    QCOMPARE_EXACT(loads.rafterWeight, 5.1961522f);
    QCOMPARE_LT(qAbs(loads.lathWeight - 7.60123f), 5e-6);
    QCOMPARE_LT(qAbs(loads.coverLoad - 13.85641f), 5e-6);
    QCOMPARE_LT(qAbs(loads.snowLineLoad - 154.2857f), 5e-5);
    QCOMPARE_LT(qAbs(loads.qNorm - 180.9395f), 5e-5);
    QCOMPARE_LT(qAbs(loads.rafterWeightDesign - 5.71577f), 5e-6);
    QCOMPARE_LT(qAbs(loads.lathWeightDesign - 8.36135f), 5e-6);
    QCOMPARE_LT(qAbs(loads.coverLoadDesign - 15.24205f), 5e-6);
    QCOMPARE_LT(qAbs(loads.snowLineLoadDesign - 246.8572f), 5e-5);
    QCOMPARE_LT(qAbs(loads.qDesign - 276.1763f), 5e-5);

    const RafterStatics statics = ComputeRafterStatics(in, loads);
    QCOMPARE_LT(qAbs(statics.lengthA - 4.618802f), 5e-7);
    QCOMPARE_LT(qAbs(statics.lengthB - 3.464102f), 5e-7);
    QCOMPARE_LT(qAbs(statics.qPerpNorm - 135.7047f), 5e-5);
    QCOMPARE_LT(qAbs(statics.qPerpDesign - 207.1323f), 5e-5);
    QCOMPARE_LT(qAbs(statics.supportMoment - 448.7866f), 5e-5);
    QCOMPARE_LT(qAbs(DeflectionSpan(statics) - 461.8802f), 5e-5);

    const SectionCheck check = CheckWoodenRafter(in, statics);
    QCOMPARE_LT(qAbs(check.stress - 23.9353f), 5e-5);
    QVERIFY(!check.strengthOk);
    QCOMPARE_EXACT(check.reserve, -1.0f);
    QCOMPARE_LT(qAbs(check.deflection - 7.1482f), 5e-5);
    QCOMPARE_LT(qAbs(double(check.allowedDeflection) - 2.3094), 5e-5);
    QVERIFY(!check.deflectionOk);
}

void TestCalculation::steelWorkedExample()
{
    const RafterInput in = DefaultInput(RafterKind::Steel, RafterKind::Steel);
    const ProfileRecord profile = ExampleRafterProfile();
    int lathLookups = 0;
    const RafterLoads loads = ComputeRafterLoads(in, profile.p, [&] { ++lathLookups; return kExampleLathMass; });
    QCOMPARE(lathLookups, 1);
    QCOMPARE_LT(qAbs(loads.rafterWeight - 11.54700f), 5e-6);
    QCOMPARE_LT(qAbs(loads.lathWeight - 11.87692f), 5e-6);
    QCOMPARE_LT(qAbs(loads.qNorm - 191.5661f), 5e-5);
    QCOMPARE_LT(qAbs(loads.qDesign - 286.6943f), 5e-5);
    const RafterStatics statics = ComputeRafterStatics(in, loads);
    QCOMPARE_LT(qAbs(statics.qPerpNorm - 143.6746f), 5e-5);
    QCOMPARE_LT(qAbs(statics.supportMoment - 465.878f), 5e-4);

    const float ry = SteelDesignResistance(1, RolledThickness(profile), [](const std::string &) {
        QFAIL("no fallback expected");
    });
    QCOMPARE_EXACT(ry, 240.0f);
    const SectionCheck check = CheckSteelRafter(profile, ry, statics);
    QCOMPARE_EXACT(check.resistance, 216.0f);
    QCOMPARE_LT(qAbs(check.stress - 46.5878f), 5e-5);
    QVERIFY(check.strengthOk);
    QCOMPARE_LT(qAbs(check.reserve - 3.6364f), 5e-5);
    QCOMPARE_EXACT(double(check.capacity), 2160.0);
    QCOMPARE_LT(qAbs(check.deflection - 0.51663f), 5e-6);
    QVERIFY(check.deflectionOk);
}

void TestCalculation::givenLoads()
{
    // Whatever the load components hold, given loads are taken as they stand
    // and the moment does not depend on the slope.
    for (const float slope : {0.0f, 30.0f, 45.0f}) {
        RafterInput in = DefaultInput(RafterKind::Steel, RafterKind::Steel);
        in.givenLoads = true;
        in.slopeDeg = slope;
        in.lathStep = 0;
        in.qNormGiven = 130;
        in.qDesignGiven = 200;
        const RafterLoads loads = ComputeRafterLoads(in, 10, [] { QTest::qFail("lathing looked up", __FILE__, __LINE__); return 0.0; });
        QCOMPARE_EXACT(loads.qNorm, 130.0f);
        QCOMPARE_EXACT(loads.qDesign, 200.0f);
        const RafterStatics statics = ComputeRafterStatics(in, loads);
        QCOMPARE_LT(qAbs(statics.supportMoment - 325.0f), 0.05f);
        QCOMPARE_EXACT(statics.qPerpDesign, StoreFloat(200.0L * statics.cosSlope * statics.cosSlope));
    }
}

void TestCalculation::loadFaults_data()
{
    QTest::addColumn<int>("rafter");
    QTest::addColumn<int>("lathing");
    QTest::addColumn<float>("lathStep");
    QTest::addColumn<float>("spans");
    QTest::addColumn<float>("snow");
    QTest::addColumn<QString>("error");
    const int wood = int(RafterKind::Wood), steel = int(RafterKind::Steel);
    QTest::newRow("timber lathing, zero step") << wood << wood << 0.0f << 4.0f << 120.0f << "Floating point division by zero";
    QTest::newRow("steel lathing, zero step") << steel << steel << 0.0f << 4.0f << 120.0f << "Floating point division by zero";
    QTest::newRow("steel lathing, zero step and spans") << steel << steel << 0.0f << 0.0f << 120.0f << "Invalid floating point operation";
    QTest::newRow("steel lathing, zero spans") << steel << steel << 0.35f << 0.0f << 120.0f << "Invalid floating point operation";
    QTest::newRow("snow beyond single range") << wood << wood << 0.35f << 4.0f << FLT_MAX << "Floating point overflow";
}

void TestCalculation::loadFaults()
{
    QFETCH(int, rafter);
    QFETCH(int, lathing);
    QFETCH(float, lathStep);
    QFETCH(float, spans);
    QFETCH(float, snow);
    QFETCH(QString, error);
    RafterInput in = DefaultInput(RafterKind(rafter), RafterKind(lathing));
    in.lathStep = lathStep;
    in.spanA = in.spanB = spans;
    in.snowLoad = snow;
    QCOMPARE(ErrorOf([&] { ComputeRafterLoads(in, 10, [] { return kExampleLathMass; }); }), error);
}

void TestCalculation::equalAndZeroSpans()
{
    RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    in.givenLoads = true;
    in.slopeDeg = 0;
    in.qDesignGiven = 200;
    in.qNormGiven = 130;
    in.spanB = in.spanA;
    RafterStatics statics = ComputeRafterStatics(in, ComputeRafterLoads(in, 0, nullptr));
    QCOMPARE_EXACT(statics.supportMoment, 400.0f);
    QCOMPARE_EXACT(DeflectionSpan(statics), 400.0f);

    in.spanB = 0;
    statics = ComputeRafterStatics(in, ComputeRafterLoads(in, 0, nullptr));
    QCOMPARE_EXACT(statics.supportMoment, 400.0f);
    QCOMPARE_EXACT(statics.lengthB, 0.0f);

    // Swapped spans: the same moment and deflection span.
    in.spanA = StoreFloat(3000 * 0.001L);
    in.spanB = StoreFloat(4000 * 0.001L);
    in.slopeDeg = 30;
    const RafterStatics swapped = ComputeRafterStatics(in, ComputeRafterLoads(in, 0, nullptr));
    std::swap(in.spanA, in.spanB);
    const RafterStatics straight = ComputeRafterStatics(in, ComputeRafterLoads(in, 0, nullptr));
    QCOMPARE_EXACT(swapped.supportMoment, straight.supportMoment);
    QCOMPARE_EXACT(DeflectionSpan(swapped), DeflectionSpan(straight));

    in.spanA = in.spanB = 0;
    QCOMPARE(ErrorOf([&] { ComputeRafterStatics(in, ComputeRafterLoads(in, 0, nullptr)); }),
             QString("Invalid floating point operation"));
}

void TestCalculation::beamDiagrams_data()
{
    QTest::addColumn<float>("spanA"); // mm
    QTest::addColumn<float>("spanB");
    QTest::addColumn<float>("slope");
    QTest::newRow("equal spans") << 4000.0f << 4000.0f << 0.0f;
    QTest::newRow("unequal spans on the slope") << 4000.0f << 3000.0f << 30.0f;
    QTest::newRow("short lower span") << 2500.0f << 6000.0f << 45.0f;
    QTest::newRow("lower end lifts") << 1000.0f << 4000.0f << 0.0f;
    QTest::newRow("upper end lifts") << 5000.0f << 1200.0f << 10.0f;
    QTest::newRow("upper end lifts, steep") << 6000.0f << 2500.0f << 35.0f;
    QTest::newRow("no upper span") << 4000.0f << 0.0f << 30.0f;
    QTest::newRow("no lower span") << 0.0f << 3000.0f << 20.0f;
}

// The moment, shear, reactions and axial force of the run's beam against closed
// forms. Two spans a and b under a uniform load q across the rafter: M over the
// middle = q(a² - ab + b²)/8, an end reaction q(3a² + ab - b²)/(8a), the largest
// sagging moment R²/2q at R/q from that end. A zero span leaves one simple span:
// qL/2 at both its ends, nothing at the support beside the zero span. The fixed
// support at the lower end takes the load along the slope, q∥ = qр cos α sin α
// per metre of rafter; the others push across the rafter only.
void TestCalculation::beamDiagrams()
{
    QFETCH(float, spanA);
    QFETCH(float, spanB);
    QFETCH(float, slope);
    RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    in.givenLoads = true;
    in.qDesignGiven = 276.1763f;
    in.qNormGiven = 180.9395f;
    in.slopeDeg = slope;
    in.spanA = StoreFloat(spanA * 0.001L);
    in.spanB = StoreFloat(spanB * 0.001L);
    const RafterStatics statics = ComputeRafterStatics(in, ComputeRafterLoads(in, 0, nullptr));
    const BeamDiagrams beam = ComputeBeamDiagrams(statics);

    const double q = statics.qPerpDesign, a = statics.lengthA, b = statics.lengthB;
    const bool continuous = a > 0 && b > 0;
    const double support = continuous ? q * (a * a - a * b + b * b) / 8 : 0;
    const double endA = !continuous ? (a > 0 ? q * a / 2 : 0) : q * (3 * a * a + a * b - b * b) / (8 * a);
    const double endB = !continuous ? (b > 0 ? q * b / 2 : 0) : q * (3 * b * b + a * b - a * a) / (8 * b);
    const double middle = q * (a + b) - endA - endB;
    const auto near = [](double actual, double expected, double scale) {
        return std::abs(actual - expected) <= 2e-6 * scale;
    };
    const double forceScale = q * (a + b);
    const double momentScale = q * (a + b) * (a + b);
    // The run's M itself over the middle support, but for one simple span, which has none there.
    QCOMPARE_EXACT(beam.supportMoment, continuous ? statics.supportMoment : 0.0f);
    QVERIFY(near(beam.supportMoment, support, momentScale));
    const double across[] = {endA, middle, endB};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(near(beam.reactions[i].perpendicular, across[i], forceScale),
                 qPrintable(QString("R%1 = %2, expected %3").arg(i + 1).arg(beam.reactions[i].perpendicular).arg(across[i])));

    // Each span's sagging maximum: at R/q from its end support, or none (0 at a support) when that end lifts.
    const struct {
        const SpanForces &span;
        double endReaction;
        double fromLowerEnd; // where the span's end support stands, and which way x runs from it
        double direction;
    } spans[] = {{beam.spans[0], endA, 0, 1}, {beam.spans[1], endB, a + b, -1}};
    for (const auto &[span, endReaction, endAt, direction] : spans) {
        const double length = &span == &beam.spans[0] ? a : b;
        if (endReaction > 0 && length > 0) {
            QVERIFY(near(span.maxMoment, endReaction * endReaction / (2 * q), momentScale));
            QVERIFY(near(span.maxMomentAt, endAt + direction * endReaction / q, a + b));
        } else {
            QCOMPARE_EXACT(span.maxMoment, 0.0f);
            QVERIFY(near(span.maxMomentAt, endAt, a + b));
        }
        QVERIFY(span.maxMoment >= 0);
    }
    // The moment falls to -M over the middle support from both sides and to 0 at
    // both ends; the shear jumps there by the middle reaction.
    const SpanForces &lower = beam.spans[0], &upper = beam.spans[1];
    QCOMPARE_EXACT(lower.momentAtStart, 0.0f);
    QVERIFY(near(MomentAt(lower, beam.load, a), -support, momentScale));
    QCOMPARE_EXACT(upper.momentAtStart, -beam.supportMoment);
    QVERIFY(near(MomentAt(upper, beam.load, b), 0, momentScale));
    QVERIFY(near(upper.shearAtStart - ShearAt(lower, beam.load, a), middle, forceScale));
    QCOMPARE_EXACT(upper.start, statics.lengthA);

    // Along the slope, from the vertical design load per metre of horizontal projection.
    const double radians = 3.141592 * slope / 180;
    const double cos = std::cos(radians), sin = std::sin(radians);
    const double along = in.qDesignGiven * cos * sin;
    QVERIFY(near(beam.alongLoad, along, in.qDesignGiven));
    const int fixed = a > 0 ? 0 : 1;
    const double vertical = in.qDesignGiven * (static_cast<double>(in.spanA) + in.spanB);
    double verticals = 0, horizontals = 0;
    for (int i = 0; i < 3; ++i) {
        const SupportReaction &r = beam.reactions[i];
        const double t = i == fixed ? along * (a + b) : 0;
        QVERIFY(near(r.alongSlope, t, forceScale));
        QVERIFY(near(r.vertical, across[i] * cos + t * sin, forceScale));
        QVERIFY(near(r.horizontal, t * cos - across[i] * sin, forceScale));
        verticals += r.vertical;
        horizontals += r.horizontal;
    }
    // The supports carry the whole vertical load, and the horizontal components balance.
    QVERIFY2(near(verticals, vertical, vertical), qPrintable(QString("%1 against %2").arg(verticals).arg(vertical)));
    QVERIFY2(near(horizontals, 0, vertical), qPrintable(QString::number(horizontals)));
    // The rafter is compressed from nothing at its upper end to q∥(a + b) at the fixed support.
    const double axial[] = {-along * (a + b), -along * b, 0};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(near(beam.axialForce[i], axial[i], forceScale),
                 qPrintable(QString("N%1 = %2, expected %3").arg(i + 1).arg(beam.axialForce[i]).arg(axial[i])));
    // A zero is written as 0, never as -0.
    for (int i = 0; i < 3; ++i)
        for (const float value : {beam.reactions[i].perpendicular, beam.reactions[i].alongSlope, beam.reactions[i].vertical,
                                  beam.reactions[i].horizontal, beam.axialForce[i]})
            QVERIFY(value != 0 || !std::signbit(value));
}

void TestCalculation::woodStrengthClasses_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("h");
    QTest::addColumn<float>("fm");
    QTest::newRow("130x130 medium") << "1" << 130 << 130 << 15.0f;
    QTest::newRow("131x130 wide") << "1" << 131 << 130 << 16.0f;
    QTest::newRow("131x129 other") << "1" << 131 << 129 << 14.0f;
    QTest::newRow("110x110 grade 3 medium") << "3" << 110 << 110 << 10.0f;
    QTest::newRow("109x110 other") << "3" << 109 << 110 << 8.5f;
    QTest::newRow("150x500 wide") << "1" << 150 << 500 << 16.0f;
    QTest::newRow("150x501 other") << "1" << 150 << 501 << 14.0f;
    QTest::newRow("120x501 grade 2 other") << "2" << 120 << 501 << 13.0f;
    QTest::newRow("140x200 grade 2 wide") << "2" << 140 << 200 << 15.0f;
    QTest::newRow("grade 4") << "4" << 50 << 150 << 0.0f;
    QTest::newRow("grade with blank") << "2 " << 50 << 150 << 0.0f;
    QTest::newRow("empty grade") << "" << 50 << 150 << 0.0f;
}

void TestCalculation::woodStrengthClasses()
{
    QFETCH(QString, grade);
    QFETCH(int, b);
    QFETCH(int, h);
    QFETCH(float, fm);
    QCOMPARE_EXACT(WoodBendingStrength(grade.toStdString(), b, h), fm);
}

namespace {

RafterStatics MomentOnly(float moment)
{
    RafterStatics statics;
    statics.supportMoment = moment;
    statics.lengthA = 4; // a deflection span of 400 cm
    statics.qPerpNorm = 100;
    return statics;
}

} // namespace

void TestCalculation::woodSection()
{
    RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    SectionCheck check = CheckWoodenRafter(in, MomentOnly(150));
    QCOMPARE_EXACT(check.sectionModulus, 187.5f);
    QCOMPARE_EXACT(check.inertia, 1406.25f);
    QCOMPARE_EXACT(check.resistance, 10.39999962f);

    in.woodHeightMm = 155; // the whole-mm3 quotient 200 208
    check = CheckWoodenRafter(in, MomentOnly(150));
    QCOMPARE_EXACT(check.sectionModulus, 200.208f);
    QCOMPARE_EXACT(check.inertia, 1551.6146f);

    // b*h*h beyond 32 bits: 100 x 5000 mm gives 2.5e9 mm3 / 6.
    in.woodWidthMm = 100;
    in.woodHeightMm = 5000;
    check = CheckWoodenRafter(in, MomentOnly(150));
    QCOMPARE_EXACT(check.sectionModulus, StoreFloat(static_cast<float>(416666666) * 0.001L));
    QVERIFY(check.sectionModulus > 0);
}

void TestCalculation::woodReserve()
{
    RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    SectionCheck check = CheckWoodenRafter(in, MomentOnly(150));
    QCOMPARE_EXACT(check.stress, 8.0f);
    QVERIFY(check.strengthOk);
    QCOMPARE_EXACT(check.reserve, 0.29999995f);
    QCOMPARE_LT(qAbs(double(check.capacity) - 194.99999), 5e-6);

    check = CheckWoodenRafter(in, MomentOnly(300));
    QCOMPARE_EXACT(check.stress, 16.0f);
    QVERIFY(!check.strengthOk);
    QCOMPARE_EXACT(check.reserve, -1.0f);

    // Stress equal to fmd: no strength, but a reserve of 0.
    in.woodWidthMm = 120;
    in.woodHeightMm = 150;
    in.woodGrade = "1";
    check = CheckWoodenRafter(in, MomentOnly(540));
    QCOMPARE_EXACT(check.sectionModulus, 450.0f);
    QCOMPARE_EXACT(check.stress, 12.0f);
    QCOMPARE_EXACT(check.resistance, 12.0f);
    QVERIFY(!check.strengthOk);
    QCOMPARE_EXACT(check.reserve, 0.0f);
}

void TestCalculation::woodFaults_data()
{
    QTest::addColumn<QString>("grade");
    QTest::addColumn<int>("b");
    QTest::addColumn<float>("moment");
    QTest::addColumn<QString>("error");
    QTest::newRow("grade 4") << "4" << 50 << 150.0f << "Floating point division by zero";
    QTest::newRow("grade 2 and blank") << "2 " << 50 << 150.0f << "Floating point division by zero";
    QTest::newRow("empty grade") << "" << 50 << 150.0f << "Floating point division by zero";
    QTest::newRow("unknown grade, zero moment") << "x" << 50 << 0.0f << "Invalid floating point operation";
    QTest::newRow("zero width") << "2" << 0 << 150.0f << "Floating point division by zero";
    QTest::newRow("zero width and moment") << "2" << 0 << 0.0f << "Invalid floating point operation";
    QTest::newRow("zero moment") << "2" << 50 << 0.0f << "Floating point division by zero";
}

void TestCalculation::woodFaults()
{
    QFETCH(QString, grade);
    QFETCH(int, b);
    QFETCH(float, moment);
    QFETCH(QString, error);
    RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    in.woodGrade = grade.toStdString();
    in.woodWidthMm = b;
    QCOMPARE(ErrorOf([&] { CheckWoodenRafter(in, MomentOnly(moment)); }), error);
}

void TestCalculation::steelResistance_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<float>("t");
    QTest::addColumn<float>("ry");
    const float fallback = 200;
    struct Case { int grade; float t; float ry; };
    const Case cases[] = {
        {0, 19.9f, 230}, {0, 20, 220}, {0, 40, 210}, {0, 100, 210}, {0, 101, 190}, {0, 500, 190}, {0, 1.9f, fallback},
        {0, 2, 230}, {1, 20, 240}, {1, 20.1f, fallback}, {2, 3.9f, 250}, {2, 4, 240}, {2, 20, 230}, {2, 40, 230},
        {2, 40.1f, fallback}, {3, 9.9f, 270}, {3, 10, 260}, {3, 20.1f, fallback}, {4, 3.9f, 280}, {4, 4, 270},
        {4, 10, 260}, {5, 9.9f, 335}, {5, 10, 315}, {5, 20, 300}, {5, 40, 280}, {5, 60, 270}, {5, 80, 260},
        {5, 160, 260}, {5, 160.1f, fallback}, {6, 3.9f, fallback}, {6, 4, 335}, {6, 10, 335}, {6, 10.1f, fallback},
        {7, 9.9f, 365}, {7, 10, 345}, {7, 20, 325}, {7, 40.1f, fallback}, {8, 4, 380}, {8, 50, 380},
        {8, 50.1f, fallback}, {9, 30, 380}, {9, 30.1f, fallback}, {10, 29.9f, 430}, {10, 30, 400}, {10, 50, 400},
        {10, 3.9f, fallback}, {10, 50.1f, fallback}, {11, 10, 515}, {11, 36, 515}, {11, 9.9f, fallback},
        {11, 36.1f, fallback}, {12, 16, 515}, {12, 40, 515}, {12, 15.9f, fallback}, {3, 0, fallback},
        // Upper bounds that include their end.
        {3, 20, 260}, {4, 20, 260}, {7, 40, 325},
    };
    for (const Case &c : cases)
        QTest::addRow("%s t=%g", kSteelGradeNames[c.grade], c.t) << c.grade << c.t << c.ry;
}

void TestCalculation::steelResistance()
{
    QFETCH(int, grade);
    QFETCH(float, t);
    QFETCH(float, ry);
    QStringList messages;
    QCOMPARE(SteelDesignResistance(grade, t, [&](const std::string &m) { messages << QString::fromStdString(m); }), ry);
    if (ry == 200)
        QCOMPARE(messages, QStringList{kSteelResistanceFallbackMessage});
    else
        QVERIFY(messages.isEmpty());
}

void TestCalculation::rolledThickness()
{
    ProfileRecord profile;
    profile.ts = 0.9;
    profile.tf = 1.4;
    QCOMPARE_EXACT(RolledThickness(profile), 14.0f);
    QCOMPARE_EXACT(SteelDesignResistance(3, RolledThickness(profile), nullptr), 260.0f);
    profile.ts = 0.51;
    profile.tf = 0.5;
    QCOMPARE_EXACT(RolledThickness(profile), 5.1f);
}

void TestCalculation::steelChecks()
{
    ProfileRecord profile;
    profile.wx = 2.1;
    profile.ix = 1000;
    // A thin profile fails strength; the capacity still prints R x W x 0.1.
    SectionCheck check = CheckSteelRafter(profile, 240, MomentOnly(465.878f));
    QVERIFY(!check.strengthOk);
    QCOMPARE_EXACT(check.reserve, -1.0f);
    QCOMPARE_LT(qAbs(double(check.capacity) - 45.36), 1e-5);

    // Stress equal to R fails, with no reserve.
    profile.wx = 100;
    check = CheckSteelRafter(profile, 240, MomentOnly(2160));
    QCOMPARE_EXACT(check.stress, 216.0f);
    QVERIFY(!check.strengthOk);
    QCOMPARE_EXACT(check.reserve, -1.0f);

    QCOMPARE_EXACT(CheckSteelRafter(profile, 200, MomentOnly(100)).resistance, 180.0f);
    QCOMPARE_EXACT(CheckSteelRafter(profile, 335, MomentOnly(100)).resistance, 301.5f);
    QCOMPARE_EXACT(CheckSteelRafter(profile, 515, MomentOnly(100)).resistance, 463.5f);

    // A deflection equal to span/200 fails.
    QVERIFY(!DeflectionOk(400, 2.0f));
    QVERIFY(DeflectionOk(400, 1.9999999f));
}

void TestCalculation::steelFaults_data()
{
    QTest::addColumn<double>("wx");
    QTest::addColumn<double>("ix");
    QTest::addColumn<float>("moment");
    QTest::addColumn<QString>("error");
    QTest::newRow("zero Wx") << 0.0 << 1000.0 << 100.0f << "Floating point division by zero";
    QTest::newRow("zero Wx and moment") << 0.0 << 1000.0 << 0.0f << "Invalid floating point operation";
    QTest::newRow("zero Ix") << 100.0 << 0.0 << 100.0f << "Floating point division by zero";
    // Formed before the report is written, so the failed run leaves the old report.
    QTest::newRow("zero stress") << 100.0 << 1000.0 << 0.0f << "Floating point division by zero";
    QTest::newRow("Wx beyond single range") << 1e39 << 1000.0 << 100.0f << "Floating point overflow";
}

void TestCalculation::steelFaults()
{
    QFETCH(double, wx);
    QFETCH(double, ix);
    QFETCH(float, moment);
    QFETCH(QString, error);
    ProfileRecord profile;
    profile.wx = wx;
    profile.ix = ix;
    QCOMPARE(ErrorOf([&] { CheckSteelRafter(profile, 240, MomentOnly(moment)); }), error);
}

void TestCalculation::deflectionSpanComesAfterTheStress()
{
    // 100 x this length is beyond the single range.
    RafterStatics statics = MomentOnly(0);
    statics.lengthA = 4e37f;
    const RafterInput in = DefaultInput(RafterKind::Wood, RafterKind::Wood);
    QCOMPARE(ErrorOf([&] { CheckWoodenRafter(in, statics); }), QString("Floating point division by zero"));
    ProfileRecord profile;
    profile.ix = 1000;
    QCOMPARE(ErrorOf([&] { CheckSteelRafter(profile, 240, statics); }), QString("Invalid floating point operation"));
    statics.supportMoment = 150;
    QCOMPARE(ErrorOf([&] { CheckWoodenRafter(in, statics); }), QString("Floating point overflow"));
}

QTEST_APPLESS_MAIN(TestCalculation)
#include "test_calculation.moc"
