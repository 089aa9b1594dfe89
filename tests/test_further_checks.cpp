// The checks after the verdict against hand values: shear at the supports of
// the two-span beam from its closed form, local stability of flange and web
// from the section's dimensions, and what each section leaves unchecked.
#include "example_profiles.h"
#include "further_checks.h"
#include "profile_types.h"
#include "run.h"

#include <QtTest>

#include <cmath>

using namespace tevrin;

namespace {

const char *const kNoDimensions = "Местная устойчивость и срез — не проверено: нет размеров сечения";
const char *const kUnreadable = "Местная устойчивость и срез — не проверено: размеры сечения в каталоге не читаются";
const std::vector<std::string> kNeverChecked{
    "Общая устойчивость (плоской формы изгиба) — не проверено",
    "Прочность с учетом продольной силы N — не проверено",
    "Опирание: смятие на опорах и крепление к ним — не проверено",
};

FinishedRun Finished(const FormState &form, const ProfileLookup &lookup = {})
{
    RunOutcome outcome = RunCalculation(form, lookup, [](const std::string &) {});
    if (!std::holds_alternative<FinishedRun>(outcome))
        qFatal("the run did not finish");
    return std::get<FinishedRun>(std::move(outcome));
}

// The largest shear at a support of the continuous beam, kg: next to the middle
// support, q·l/2 + M/l in the longer-loaded span.
double LargestShearByHand(const RafterStatics &s)
{
    const double q = s.qPerpDesign;
    const double a = s.lengthA;
    const double b = s.lengthB;
    const double m = q * (a * a * a + b * b * b) / (8 * (a + b));
    return std::max(q * a / 2 + m / a, q * b / 2 + m / b);
}

ProfileRecord Section(double ts, double tf, double ix, double wx, double p, double h, double b, double sx)
{
    ProfileRecord profile;
    profile.ts = ts;
    profile.tf = tf;
    profile.ix = ix;
    profile.wx = wx;
    profile.p = p;
    profile.dimensions = ProfileRecord::Dimensions{h, b, sx};
    return profile;
}

FormState SteelForm(int type, int steel)
{
    FormState form;
    form.rafterType = kProfileTypeNames[std::size_t(type)];
    form.rafterMark = "x";
    form.steelGradeIndex = steel;
    form.lathType = kProfileTypeNames[0];
    form.lathMark = "x";
    return form;
}

double Lambda(double width, double thickness, double ry)
{
    return width / thickness * std::sqrt(ry / 206000);
}

} // namespace

Q_DECLARE_METATYPE(tevrin::ProfileRecord)

class TestFurtherChecks : public QObject {
    Q_OBJECT

private slots:
    void timberShear_data();
    void timberShear();
    void steelSections_data();
    void steelSections();
    void whatIsNotChecked_data();
    void whatIsNotChecked();
};

void TestFurtherChecks::timberShear_data()
{
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("grade");
    QTest::addColumn<double>("resistance"); // MPa: shear strength along the grain times kmod 0.8
    QTest::addColumn<double>("stress");     // MPa, rounded, as a checking engineer reads it
    QTest::newRow("75 x 200, grade 2") << "75" << "200" << "2" << 1.28 << 0.59;
    QTest::newRow("50 x 150, grade 1") << "50" << "150" << "1" << 1.44 << 1.15;
    QTest::newRow("100 x 250, grade 3") << "100" << "250" << "3" << 1.28 << 0.36;
}

void TestFurtherChecks::timberShear()
{
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, grade);
    QFETCH(double, resistance);
    QFETCH(double, stress);
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    form.woodWidth = width.toStdString();
    form.woodHeight = height.toStdString();
    form.woodGrade = grade.toStdString();
    const FinishedRun run = Finished(form);
    const FurtherChecks checks = CheckFurther(run);
    QVERIFY(checks.shear);
    const double q = LargestShearByHand(run.statics);
    // The diagrams carry single precision, as the run's statics do.
    QVERIFY(std::fabs(checks.shear->shear - q) < 1e-6 * q);
    // τ = 1.5 Q / (b h), kg taken as 10 N.
    const double tau = 1.5 * q * 10 / (width.toDouble() * height.toDouble());
    QVERIFY(std::fabs(checks.shear->stress - tau) < 1e-6 * tau);
    QCOMPARE(std::round(checks.shear->stress * 100) / 100, stress);
    QVERIFY(std::fabs(checks.shear->resistance - resistance) < 1e-12);
    QCOMPARE(checks.shear->Ok(), checks.shear->stress <= resistance);
    QVERIFY(checks.localStability.empty());
    QVERIFY(checks.complete);
    QCOMPARE(checks.notChecked, kNeverChecked);
}

void TestFurtherChecks::steelSections_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("steel");
    QTest::addColumn<ProfileRecord>("profile");
    QTest::addColumn<double>("webs");          // the shear's thickness, cm
    QTest::addColumn<double>("flangeWidth");   // mm
    QTest::addColumn<double>("flangeLimit");
    QTest::addColumn<double>("webHeight");     // mm
    QTest::addColumn<bool>("flangeOk");
    // ГОСТ 26020-83 20Б1 in С235: outstand (100 - 5.6)/2, web 200 - 2·8.5.
    QTest::newRow("rolled I-beam 20Б1") << 8 << 0 << Section(0.56, 0.85, 1943, 194.3, 22.36, 200, 100, 110.3)
                                        << 0.56 << 47.2 << 0.5 << 183.0 << true;
    QTest::newRow("rolled channel 20П") << 3 << 0 << Section(0.52, 0.9, 1520, 152, 18.4, 200, 76, 88)
                                        << 0.52 << 70.8 << 0.5 << 182.0 << true;
    // ГОСТ 8278-83 160x50x2.5 in С245: b/t = 19 against 0.5·√(E/Ry) = 14.6, so its flange buckles.
    QTest::newRow("bent channel 160x50x2.5") << 5 << 1 << Section(0.25, 0.25, 225.47, 28.18, 4.91, 160, 50, 16.9)
                                             << 0.25 << 47.5 << 0.5 << 155.0 << false;
    // EN 10219 100x50x4: the compressed flange between the webs, two webs in shear.
    QTest::newRow("hollow 100x50x4") << 26 << 0 << Section(0.4, 0.4, 134.14, 26.83, 8.594, 100, 50, 17.05)
                                     << 0.8 << 42.0 << 1.5 << 92.0 << true;
}

void TestFurtherChecks::steelSections()
{
    QFETCH(int, type);
    QFETCH(int, steel);
    QFETCH(ProfileRecord, profile);
    QFETCH(double, webs);
    QFETCH(double, flangeWidth);
    QFETCH(double, flangeLimit);
    QFETCH(double, webHeight);
    QFETCH(bool, flangeOk);
    const FinishedRun run = Finished(SteelForm(type, steel), LookupOfOneRow(profile));
    const FurtherChecks checks = CheckFurther(run);
    const double ry = run.steel->ry;

    // τ = Q S / (I t), kg/cm² to MPa, against Rs = 0.58 Ry γc.
    QVERIFY(checks.shear);
    const double q = LargestShearByHand(run.statics);
    const double tau = q * profile.dimensions->firstMoment / (profile.ix * webs) / 10;
    QVERIFY2(std::fabs(checks.shear->stress - tau) < 1e-6 * tau, qPrintable(QString::number(checks.shear->stress)));
    QVERIFY(std::fabs(checks.shear->resistance - 0.58 * ry * 0.9) < 1e-9);

    QCOMPARE(checks.localStability.size(), std::size_t(2));
    const LocalStabilityCheck &flange = checks.localStability[0];
    const LocalStabilityCheck &web = checks.localStability[1];
    QCOMPARE(flange.part, PlatePart::Flange);
    QVERIFY(std::fabs(flange.widthMm - flangeWidth) < 1e-9);
    QVERIFY(std::fabs(flange.slenderness - Lambda(flangeWidth, profile.tf * 10, ry)) < 1e-12);
    QCOMPARE(flange.limit, flangeLimit);
    QCOMPARE(flange.Ok(), flangeOk);
    QCOMPARE(web.part, PlatePart::Web);
    QVERIFY(std::fabs(web.widthMm - webHeight) < 1e-9);
    QVERIFY(std::fabs(web.slenderness - Lambda(webHeight, profile.ts * 10, ry)) < 1e-12);
    QCOMPARE(web.limit, 2.5);
    QVERIFY(web.Ok());
    QCOMPARE(checks.MadeChecksPass(), flangeOk);
    QVERIFY(checks.complete);
    QCOMPARE(checks.notChecked, kNeverChecked);
}

void TestFurtherChecks::whatIsNotChecked_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("typeText"); // instead of the list's, when given
    QTest::addColumn<int>("steel");
    QTest::addColumn<ProfileRecord>("profile");
    QTest::addColumn<QStringList>("sectionGaps");
    QTest::addColumn<bool>("shear");
    const ProfileRecord bent = Section(0.25, 0.25, 225.47, 28.18, 4.91, 160, 50, 16.9);
    ProfileRecord unreadable = ExampleRafterProfile();
    unreadable.dimensionsUnreadable = true;
    ProfileRecord zeroWall = bent;
    zeroWall.ts = 0;
    QTest::newRow("no dimensions") << 8 << "" << 0 << ExampleRafterProfile() << QStringList{kNoDimensions} << false;
    QTest::newRow("dimensions unreadable") << 8 << "" << 0 << unreadable << QStringList{kUnreadable} << false;
    QTest::newRow("a zero wall") << 5 << "" << 0 << zeroWall
                                 << QStringList{"Срез — не проверено: поперечная сила не вычислена", kUnreadable}
                                 << false;
    QTest::newRow("angle") << 0 << "" << 0 << bent
                           << QStringList{"Изгиб относительно главных осей уголка (косой изгиб) и местная "
                                          "устойчивость — не проверено"}
                           << true;
    QTest::newRow("tee") << 17 << "" << 0 << bent
                         << QStringList{"Местная устойчивость стенки тавра, сжатой над средней опорой, — не проверено"}
                         << true;
    QTest::newRow("tube") << 23 << "" << 0 << bent
                          << QStringList{"Местная устойчивость стенки трубы — не проверено: предел не установлен"}
                          << true;
    QTest::newRow("steel outside the table's range") << 5 << "" << 5 << bent
                                                     << QStringList{"Сортамент составлен для сталей С235–С245, "
                                                                    "выбрана сталь С345"}
                                                     << true;
    QTest::newRow("Z-section of the other range") << 22 << "" << 1 << bent
                                                  << QStringList{"Изгиб относительно главных осей зетового профиля "
                                                                 "(косой изгиб) и местная устойчивость — не проверено",
                                                                 "Сортамент составлен для сталей С255–С375, "
                                                                 "выбрана сталь С245"}
                                                  << true;
    QTest::newRow("a type the program does not know")
            << 0 << "Профиль <b>особый</b>" << 0 << bent
            << QStringList{"Местная устойчивость — не проверено: форма сечения этого типа программе не известна"} << true;
}

void TestFurtherChecks::whatIsNotChecked()
{
    QFETCH(int, type);
    QFETCH(QString, typeText);
    QFETCH(int, steel);
    QFETCH(ProfileRecord, profile);
    QFETCH(QStringList, sectionGaps);
    QFETCH(bool, shear);
    FormState form = SteelForm(type, steel);
    if (!typeText.isEmpty())
        form.rafterType = typeText.toStdString();
    const FurtherChecks checks = CheckFurther(Finished(form, LookupOfOneRow(profile)));
    std::vector<std::string> expected;
    for (const QString &gap : sectionGaps)
        expected.push_back(gap.toStdString());
    QCOMPARE(checks.sectionSpecific, expected.size());
    expected.insert(expected.end(), kNeverChecked.begin(), kNeverChecked.end());
    QCOMPARE(checks.notChecked, expected);
    QVERIFY(!checks.complete);
    QCOMPARE(checks.shear.has_value(), shear);
    // A section whose plates are not covered gets no local-stability figure at all.
    QVERIFY(checks.localStability.empty() || form.rafterType == kProfileTypeNames[5]);
}

QTEST_APPLESS_MAIN(TestFurtherChecks)
#include "test_further_checks.moc"
