// The calculation run: emptiness checks, reading order and catalog calls.
#include "example_profiles.h"
#include "numbers.h"
#include "run.h"
#include "steel.h"

#include <QtTest>

using namespace tevrin;

// Lets FormEdit, the function type that edits a form, be a data column.
Q_DECLARE_METATYPE(std::function<void(tevrin::FormState &)>)

namespace {

// A catalog that records its calls; an empty designation fails as the real one does.
struct FakeCatalog {
    // Every lookup in order, as "rafter type/mark" or "lath type/mark".
    QStringList calls;
    // When not empty, the rafter lookup throws Error with this text; lathError does the same for
    // the lathing lookup.
    QString rafterError;
    QString lathError;

    // The lambdas capture this, so a lookup must not outlive its catalog. Each call is recorded
    // before any throw, so a failed lookup still shows in calls.
    ProfileLookup Lookup()
    {
        ProfileLookup lookup;
        lookup.findProfile = [this](const std::string &type, const std::string &mark) {
            calls << "rafter " + QString::fromStdString(type + "/" + mark);
            if (!rafterError.isEmpty())
                throw Error(rafterError.toStdString());
            return ExampleRafterProfile();
        };
        lookup.findProfileMass = [this](const std::string &type, const std::string &mark) {
            calls << "lath " + QString::fromStdString(type + "/" + mark);
            if (!lathError.isEmpty())
                throw Error(lathError.toStdString());
            return kExampleLathMass;
        };
        return lookup;
    }
};

// Run fills exactly one of empty, invalid, error or report for each call. Messages can come
// alongside any of them.
struct Outcome {
    QString empty;   // control reported empty
    QString emptyMessage;
    QString invalid; // control reported out of range
    QString invalidMessage;
    QString error;   // error text
    // True for any variant alternative other than EmptyInput and InvalidInput.
    bool report = false;
    // Notices passed to the run's message callback, in order, including those before a later
    // error.
    QStringList messages;
};

// Only Error is caught and turned into text; any other exception leaves the test slot.
Outcome Run(const FormState &form, FakeCatalog &catalog)
{
    Outcome outcome;
    try {
        const RunOutcome result = RunCalculation(form, catalog.Lookup(), [&](const std::string &message) {
            outcome.messages << QString::fromStdString(message);
        });
        if (const auto *empty = std::get_if<EmptyInput>(&result)) {
            outcome.empty = QString::fromStdString(empty->control);
            outcome.emptyMessage = QString::fromStdString(empty->message);
        } else if (const auto *invalid = std::get_if<InvalidInput>(&result)) {
            outcome.invalid = QString::fromStdString(invalid->control);
            outcome.invalidMessage = QString::fromStdString(invalid->message);
        } else {
            outcome.report = true;
        }
    } catch (const Error &e) {
        outcome.error = e.what();
    }
    return outcome;
}

// A default form with timber rafter and timber lathing.
FormState Timber(bool givenLoads)
{
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    form.givenLoads = givenLoads;
    return form;
}

// Named rafter and lathing profiles, so the recorded calls show which lookups ran.
FormState Steel(bool givenLoads)
{
    FormState form;
    form.givenLoads = givenLoads;
    form.rafterType = "T1";
    form.rafterMark = "M1";
    form.lathType = "T2";
    form.lathMark = "M2";
    form.steelGradeIndex = 1;
    return form;
}

// All 14 text inputs as member pointers, so a test can clear or restore any of them in a loop.
std::string FormState::*const kAllTexts[] = {
    &FormState::spanA, &FormState::spanB, &FormState::slope, &FormState::snow, &FormState::snowFactor,
    &FormState::cover, &FormState::rafterStep, &FormState::lathStep, &FormState::lathWidth, &FormState::lathHeight,
    &FormState::qDesign, &FormState::qNorm, &FormState::woodWidth, &FormState::woodHeight,
};

} // namespace

class TestRun : public QObject {
    Q_OBJECT
private slots:
    void emptinessOrder();
    void emptinessSequence_data();
    void emptinessSequence();
    void emptyInputsOfOtherModes_data();
    void emptyInputsOfOtherModes();
    void conversions_data();
    void conversions();
    void steelOrder();
    void physicalRange_data();
    void physicalRange();
    void errorBoxText_data();
    void errorBoxText();
};

// The spans are checked before anything else, A before B. After them comes the timber width, which
// is reported before an empty design load.
void TestRun::emptinessOrder()
{
    FakeCatalog catalog;
    FormState form = Timber(true);
    form.spanA = form.spanB = "";
    QCOMPARE(Run(form, catalog).empty, QString("LEA"));
    form.spanA = "4000";
    QCOMPARE(Run(form, catalog).empty, QString("LEB"));
    form.spanB = "3000";
    form.woodWidth = form.qDesign = "";
    QCOMPARE(Run(form, catalog).empty, QString("LEStrB"));
    form.woodWidth = "50";
    QCOMPARE(Run(form, catalog).empty, QString("LEqr"));

    // The messages, with the Cyrillic A of span A and the Latin B of span B.
    form = FormState();
    form.spanA = "";
    EmptyInput empty = std::get<EmptyInput>(RunCalculation(form, catalog.Lookup(), nullptr));
    QCOMPARE(QString::fromStdString(empty.message), QString("Укажите длину пролета \u0410."));
    form.spanA = "4000";
    form.spanB = "";
    empty = std::get<EmptyInput>(RunCalculation(form, catalog.Lookup(), nullptr));
    QCOMPARE(QString::fromStdString(empty.message), QString("Укажите длину пролета B."));
    // None of the runs in this test so far reached a catalog lookup.
    QVERIFY(catalog.calls.isEmpty());

    // A blank is not empty.
    form = Timber(true);
    // A single space is not empty, so the run goes on to convert it and fails there with a
    // conversion error.
    form.qDesign = " ";
    QCOMPARE(Run(form, catalog).error, QString("' ' is not a valid floating point value"));
}

// The order in which empty inputs are reported for each mode. Steel given loads needs no section
// sizes, so it reports only spans, slope and loads.
void TestRun::emptinessSequence_data()
{
    QTest::addColumn<bool>("wooden");
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<QStringList>("sequence");
    QTest::newRow("timber, given") << true << true << QStringList{"LEA", "LEB", "LEUgol", "LEStrB", "LEStrH", "LEqr", "LEqn"};
    QTest::newRow("timber, computed") << true << false
                                      << QStringList{"LEA",       "LEB",       "LEUgol", "LEStrB", "LEStrH",
                                                     "LEStrStep", "LEObrStep", "LEPokr", "LESnow", "LEYf",
                                                     "LEObrB",    "LEObrH"};
    QTest::newRow("steel, given") << false << true << QStringList{"LEA", "LEB", "LEUgol", "LEqr", "LEqn"};
}

void TestRun::emptinessSequence()
{
    QFETCH(bool, wooden);
    QFETCH(bool, givenLoads);
    QFETCH(QStringList, sequence);
    // Maps each reported control to the text it names and the message expected for it.
    const QHash<QString, std::pair<std::string FormState::*, QString>> inputs{
        {"LEA", {&FormState::spanA, "Укажите длину пролета \u0410."}},
        {"LEB", {&FormState::spanB, "Укажите длину пролета B."}},
        {"LEUgol", {&FormState::slope, "Укажите укол наклона стропильной ноги."}},
        {"LEStrB", {&FormState::woodWidth, "Укажите ширину сечения стропильной ноги."}},
        {"LEStrH", {&FormState::woodHeight, "Укажите высоту сечения стропильной ноги."}},
        {"LEqr", {&FormState::qDesign, "Укажите расчетную нагрузку."}},
        {"LEqn", {&FormState::qNorm, "Укажите нормативную нагрузку."}},
        {"LEStrStep", {&FormState::rafterStep, "Укажите шаг стропильных ног."}},
        {"LEObrStep", {&FormState::lathStep, "Укажите шаг обрешетки."}},
        {"LEPokr", {&FormState::cover, "Укажите вес покрытия."}},
        {"LESnow", {&FormState::snow, "Укажите снеговую нагрузку."}},
        {"LEYf", {&FormState::snowFactor, "Укажите коэффициент запаса по снеговой нагрузке."}},
        {"LEObrB", {&FormState::lathWidth, "Укажите ширину сечения обрешетки."}},
        {"LEObrH", {&FormState::lathHeight, "Укажите высоту сечения обрешетки."}},
    };
    // Every text empty; filling the reported one each time walks the whole order.
    FakeCatalog catalog;
    FormState form = wooden ? Timber(givenLoads) : Steel(givenLoads);
    // A copy of the mode's filled-in texts, used to restore each input as it is reported.
    const FormState filled = form;
    for (std::string FormState::*text : kAllTexts)
        form.*text = "";
    QStringList reported;
    // Each run reports the first empty text, and refilling it moves on to the next. The loop ends
    // when a run returns something other than EmptyInput.
    for (Outcome outcome = Run(form, catalog); !outcome.empty.isEmpty(); outcome = Run(form, catalog)) {
        // With 14 texts, more than 14 reports would mean the same control was reported again;
        // QVERIFY2 stops the slot there.
        QVERIFY2(inputs.contains(outcome.empty) && reported.size() < 14, qPrintable(outcome.empty));
        reported << outcome.empty;
        const auto &[text, message] = inputs.value(outcome.empty);
        QCOMPARE(outcome.emptyMessage, message);
        form.*text = filled.*text;
    }
    // The order is compared as well as the set.
    QCOMPARE(reported, sequence);
}

// Emptying every text one at a time must report exactly the inputs the mode needs; the order is
// ignored.
void TestRun::emptyInputsOfOtherModes_data()
{
    QTest::addColumn<bool>("wooden");
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<bool>("woodenLathing");
    QTest::addColumn<QStringList>("reported");
    // Emptying every text, one at a time, reports exactly the inputs the mode needs.
    const QStringList common{"LEA", "LEB", "LEUgol"};
    const QStringList given{"LEqr", "LEqn"};
    const QStringList components{"LEStrStep", "LEObrStep", "LEPokr", "LESnow", "LEYf"};
    // Steel lathing comes from the catalog, so its width and height are not needed.
    QTest::newRow("steel, computed, steel lathing") << false << false << false << common + components;
    QTest::newRow("steel, computed, timber lathing")
        << false << false << true << common + components + QStringList{"LEObrB", "LEObrH"};
    QTest::newRow("steel, given") << false << true << false << common + given;
    QTest::newRow("timber, given") << true << true << true << common + QStringList{"LEStrB", "LEStrH"} + given;
    QTest::newRow("timber, computed")
        << true << false << true << common + QStringList{"LEStrB", "LEStrH"} + components + QStringList{"LEObrB", "LEObrH"};
}

// Each text is emptied on a fresh form. A text the mode does not read must leave the run finishing
// with a report, and any error is shown in the failure message.
void TestRun::emptyInputsOfOtherModes()
{
    QFETCH(bool, wooden);
    QFETCH(bool, givenLoads);
    QFETCH(bool, woodenLathing);
    QFETCH(QStringList, reported);
    FakeCatalog catalog;
    QStringList actual;
    for (std::string FormState::*text : kAllTexts) {
        FormState form = wooden ? Timber(givenLoads) : Steel(givenLoads);
        form.woodenLathing = woodenLathing;
        form.*text = "";
        const Outcome outcome = Run(form, catalog);
        QVERIFY2(outcome.empty.isEmpty() == outcome.report, qPrintable(outcome.error));
        if (!outcome.empty.isEmpty())
            actual << outcome.empty;
    }
    // Both lists are sorted, because kAllTexts order differs from the reading order.
    std::sort(actual.begin(), actual.end());
    std::sort(reported.begin(), reported.end());
    QCOMPARE(actual, reported);
}

using FormEdit = std::function<void(FormState &)>;

// Each edit is applied to the mode's default form. An empty error means the run must finish.
void TestRun::conversions_data()
{
    QTest::addColumn<bool>("wooden");
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<char>("separator");
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<QString>("error");
    // A lone separator reads as zero, and the run still finishes.
    QTest::newRow("lone separator span") << true << false << ',' << FormEdit([](FormState &f) { f.spanA = ","; })
                                         << "";
    QTest::newRow("point on a comma system") << true << false << ','
                                             << FormEdit([](FormState &f) { f.spanB = "3000.5"; })
                                             << "'3000.5' is not a valid floating point value";
    // The timber width is read as a whole number, so even a correct comma fraction gets the
    // integer message.
    QTest::newRow("fraction in a timber width") << true << false << ','
                                                << FormEdit([](FormState &f) { f.woodWidth = "50,5"; })
                                                << "'50,5' is not a valid integer value";
    QTest::newRow("trailing blank in a timber height") << true << true << '.'
                                                       << FormEdit([](FormState &f) { f.woodHeight = "150 "; })
                                                       << "'150 ' is not a valid integer value";
    // With given loads the snow text is never read, so letters in it do no harm.
    QTest::newRow("given loads ignore component texts") << false << true << '.'
                                                        << FormEdit([](FormState &f) { f.snow = "abc"; }) << "";
    // Cannot happen in the window; the timber run reads the lathing section anyway.
    QTest::newRow("timber run ignores steel lathing switch")
        << true << false << '.' << FormEdit([](FormState &f) { f.woodenLathing = false; f.lathWidth = "x"; })
        << "'x' is not a valid floating point value";
    // The checked arithmetic on two zero spans fails before the timber width is converted, so the
    // floating point fault is reported instead of the integer error.
    QTest::newRow("two zero spans before the integer read")
        << true << true << ',' << FormEdit([](FormState &f) { f.spanA = f.spanB = "0"; f.woodWidth = "50,5"; })
        << "Invalid floating point operation";
}

void TestRun::conversions()
{
    QFETCH(bool, wooden);
    QFETCH(bool, givenLoads);
    QFETCH(char, separator);
    QFETCH(FormEdit, edit);
    QFETCH(QString, error);
    FakeCatalog catalog;
    FormState form = wooden ? Timber(givenLoads) : Steel(givenLoads);
    form.decimalSeparator = separator;
    // The default snow factor is rebuilt for the separator before the edit, so an edit can still
    // override it.
    form.snowFactor = std::string("1") + separator + "6";
    edit(form);
    const Outcome outcome = Run(form, catalog);
    QCOMPARE(outcome.error, error);
    QCOMPARE(outcome.report, error.isEmpty());
}

void TestRun::steelOrder()
{
    // The rafter lookup comes before any conversion.
    FakeCatalog catalog;
    // The lookup's text looks like a conversion error. Only one recorded call, together with the
    // absence of "'bad' …", proves the lookup ran before span A was read.
    catalog.rafterError = "'' is not a valid floating point value";
    FormState form = Steel(true);
    form.spanA = "bad";
    Outcome outcome = Run(form, catalog);
    QCOMPARE(outcome.error, catalog.rafterError);
    QCOMPARE(catalog.calls, QStringList{"rafter T1/M1"});

    // Given loads: the lengths along the slope are formed before the loads are read,
    // so their overflow comes before the bad load text.
    catalog = FakeCatalog();
    form = Steel(true);
    // A span of 3e38 alone is below FLT_MAX, about 3.4e38. At 89.9999° the length along the slope
    // grows far past it, and that overflow comes before the bad load text.
    form.slope = "89.9999";
    form.spanA = "3e38";
    form.qNorm = "bad";
    QCOMPARE(Run(form, catalog).error, QString(kOverflow));

    // Given loads: the rafter is still looked up, the lathing never.
    catalog = FakeCatalog();
    outcome = Run(Steel(true), catalog);
    QVERIFY(outcome.report);
    QCOMPARE(catalog.calls, QStringList{"rafter T1/M1"});

    // The fallback message is shown, then a later conversion still ends the run.
    catalog = FakeCatalog();
    form = Steel(false);
    // The grade fallback only produces a message; the comma factor under the default '.' separator
    // still ends the run.
    form.steelGradeIndex = 11; // С590 starts at 10 mm; the profile is 8 mm
    form.snowFactor = "1,6";
    outcome = Run(form, catalog);
    QCOMPARE(outcome.messages, QStringList{kSteelResistanceFallbackMessage});
    QCOMPARE(outcome.error, QString("'1,6' is not a valid floating point value"));
    QCOMPARE(catalog.calls, QStringList{"rafter T1/M1"});

    // The lathing is looked up after every input was read.
    catalog = FakeCatalog();
    // The lathing lookup runs only after every input was read, so its error is the one reported.
    catalog.lathError = "lathing missing";
    outcome = Run(Steel(false), catalog);
    QCOMPARE(outcome.error, QString("lathing missing"));
    QCOMPARE(catalog.calls, (QStringList{"rafter T1/M1", "lath T2/M2"}));

    // A timber rafter carries timber lathing whatever the lathing switch says:
    // no lathing lookup.
    catalog = FakeCatalog();
    form = Timber(false);
    form.woodenLathing = false;
    QVERIFY(Run(form, catalog).report);
    QVERIFY(catalog.calls.isEmpty());

    // Timber lathing under a steel rafter: no lathing lookup.
    catalog = FakeCatalog();
    form = Steel(false);
    form.woodenLathing = true;
    QVERIFY(Run(form, catalog).report);
    QCOMPARE(catalog.calls, QStringList{"rafter T1/M1"});
}

// In rows with a control, an empty message means the message is not checked. In rows without one,
// the message column is the expected error, and empty means the run finishes.
void TestRun::physicalRange_data()
{
    QTest::addColumn<bool>("wooden");
    QTest::addColumn<bool>("givenLoads");
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<QString>("invalid"); // the control reported, or none when the run goes on
    QTest::addColumn<QString>("message"); // the range message, or the error when none is reported
    const QString negativeSpanA = "Значение «Пролет А, мм» не может быть отрицательным.";
    const QString slope = "Значение «Угол наклона, град» должно быть не меньше 0 и меньше 90.";
    QTest::newRow("negative span A") << true << true << FormEdit([](FormState &f) { f.spanA = "-1"; }) << "LEA"
                                     << negativeSpanA;
    QTest::newRow("slope 120") << false << false << FormEdit([](FormState &f) { f.slope = "120"; }) << "LEUgol" << slope;
    QTest::newRow("slope 1e30") << false << true << FormEdit([](FormState &f) { f.slope = "1e30"; }) << "LEUgol"
                                << slope;
    // A vertical rafter has no span along the slope to check.
    QTest::newRow("slope 90") << true << true << FormEdit([](FormState &f) { f.slope = "90"; }) << "LEUgol" << slope;
    QTest::newRow("slope just over 90") << true << true << FormEdit([](FormState &f) { f.slope = "90.0001"; })
                                        << "LEUgol" << slope;
    QTest::newRow("negative slope") << true << true << FormEdit([](FormState &f) { f.slope = "-30"; }) << "LEUgol"
                                    << slope;
    QTest::newRow("negative snow") << false << false << FormEdit([](FormState &f) { f.snow = "-100000"; })
                                   << "LESnow" << "Значение «Снеговая, кг/м2» не может быть отрицательным.";
    QTest::newRow("negative factor") << false << false << FormEdit([](FormState &f) { f.snowFactor = "-1.6"; })
                                     << "LEYf" << "Значение «Коэф. запаса для снега» не может быть отрицательным.";
    // Both loads are negative, but the normative load is the one reported because it is read
    // before the design load.
    QTest::newRow("negative given loads, design read second")
        << false << true << FormEdit([](FormState &f) { f.qDesign = "-500"; f.qNorm = "-300"; }) << "LEqn" << "";
    QTest::newRow("negative timber width") << true << false << FormEdit([](FormState &f) { f.woodWidth = "-50"; })
                                           << "LEStrB" << "";
    QTest::newRow("negative lathing height") << true << false
                                             << FormEdit([](FormState &f) { f.lathHeight = "-32"; }) << "LEObrH" << "";
    // Reading order decides between two offenders.
    QTest::newRow("rafter step before cover") << false << false
                                              << FormEdit([](FormState &f) { f.cover = "-1"; f.rafterStep = "-1"; })
                                              << "LEStrStep" << "";
    QTest::newRow("span B before timber height")
        << true << false << FormEdit([](FormState &f) { f.woodHeight = "-1"; f.spanB = "-1"; }) << "LEB" << "";
    // A conversion fault before the offender still comes first.
    QTest::newRow("bad text before negative") << true << true
                                              << FormEdit([](FormState &f) { f.spanA = "x"; f.spanB = "-1"; })
                                              << "" << "'x' is not a valid floating point value";
    // Texts the mode does not read are not checked.
    QTest::newRow("negative snow under given loads") << false << true
                                                     << FormEdit([](FormState &f) { f.snow = "-1"; }) << "" << "";
    // Zero and minus zero stay allowed.
    QTest::newRow("minus zero snow") << false << false << FormEdit([](FormState &f) { f.snow = "-0"; }) << "" << "";
    // Zero and minus zero, as in "-0.0e5", pass the sign check, and a zero slope is inside the
    // range.
    QTest::newRow("zero slope and cover") << false << false
                                          << FormEdit([](FormState &f) { f.slope = "0"; f.cover = "-0.0e5"; })
                                          << "" << "";
    QTest::newRow("slope just under 90") << true << true << FormEdit([](FormState &f) { f.slope = "89.999"; }) << ""
                                         << "";
}

// The invalid control is always compared. When none is expected, the error and the report flag
// must match the message column.
void TestRun::physicalRange()
{
    QFETCH(bool, wooden);
    QFETCH(bool, givenLoads);
    QFETCH(FormEdit, edit);
    QFETCH(QString, invalid);
    QFETCH(QString, message);
    FakeCatalog catalog;
    FormState form = wooden ? Timber(givenLoads) : Steel(givenLoads);
    edit(form);
    const Outcome outcome = Run(form, catalog);
    QCOMPARE(outcome.invalid, invalid);
    if (!invalid.isEmpty() && !message.isEmpty())
        QCOMPARE(outcome.invalidMessage, message);
    if (invalid.isEmpty()) {
        QCOMPARE(outcome.error, message);
        QCOMPARE(outcome.report, message.isEmpty());
    }
}

// A full stop is added unless the text is empty or already ends with '.', ')' or a quote. Letters,
// Cyrillic included, and digits get one.
void TestRun::errorBoxText_data()
{
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("full stop") << "Done." << "Done.";
    QTest::newRow("closing parenthesis") << "bad (x)" << "bad (x)";
    QTest::newRow("quote") << "''" << "''";
    QTest::newRow("cyrillic") << "Ошибка" << "Ошибка.";
    QTest::newRow("digit") << "line 7" << "line 7.";
    QTest::newRow("empty") << "" << "";
}

void TestRun::errorBoxText()
{
    QFETCH(QString, error);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(ErrorBoxText(error.toStdString())), shown);
}

QTEST_APPLESS_MAIN(TestRun)
#include "test_run.moc"
