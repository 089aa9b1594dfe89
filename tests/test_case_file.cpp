// A form written as a case file and read back is the same form: every typed
// input, every choice, the title block and whether its sheets are framed.
#include "case_file.h"
#include "profile_types.h"
#include "steel.h"

#include <QtTest>

using namespace tevrin;

Q_DECLARE_METATYPE(tevrin::FormState)
Q_DECLARE_METATYPE(tevrin::NoteTitleBlock)

namespace {

// Every input of a form, named, as one list to compare.
QStringList Described(const FormState &form)
{
    QStringList items{QStringLiteral("separator %1").arg(QLatin1Char(form.decimalSeparator))};
    for (const TextInput &input : kTextInputs)
        items << QString::fromLatin1(input.key) + " " + QString::fromStdString(form.*input.text);
    items << QStringLiteral("given-loads %1").arg(form.givenLoads) << QStringLiteral("rafter %1").arg(form.woodenRafter)
          << QStringLiteral("lathing %1").arg(form.woodenLathing)
          << "wood-grade " + QString::fromStdString(form.woodGrade) << "rafter-type " + QString::fromStdString(form.rafterType)
          << "rafter-mark " + QString::fromStdString(form.rafterMark)
          << QStringLiteral("steel %1").arg(form.steelGradeIndex) << "lath-type " + QString::fromStdString(form.lathType)
          << "lath-mark " + QString::fromStdString(form.lathMark);
    return items;
}

QStringList Described(const NoteTitleBlock &block)
{
    QStringList items;
    for (const TitleBlockField &field : kTitleBlockFields)
        items << QString::fromLatin1(field.key) + " " + block.*field.text;
    return items << QStringLiteral("framed %1").arg(block.framed);
}

} // namespace

class TestCaseFile : public QObject {
    Q_OBJECT

private slots:
    void formTravelsWhole_data();
    void formTravelsWhole();
};

void TestCaseFile::formTravelsWhole_data()
{
    QTest::addColumn<FormState>("form");
    QTest::addColumn<NoteTitleBlock>("titleBlock");

    FormState timber;
    timber.woodenRafter = timber.woodenLathing = true;
    timber.woodWidth = "75";
    timber.woodHeight = "200";
    timber.woodGrade = "1";
    timber.spanA = "6000";
    timber.spanB = "0";
    timber.rafterType = timber.lathType = kProfileTypeNames[kDefaultProfileType];
    timber.rafterMark = "63x40x5";
    timber.lathMark = "63x40x5";
    QTest::newRow("timber") << timber << NoteTitleBlock{};

    FormState steel;
    steel.givenLoads = true;
    steel.qDesign = "450";
    steel.qNorm = "310";
    steel.rafterType = kProfileTypeNames[8];
    steel.rafterMark = "20Б1";
    steel.steelGradeIndex = 5;
    steel.lathType = kProfileTypeNames[0];
    steel.lathMark = "50x5";
    QTest::newRow("steel, given loads") << steel << NoteTitleBlock{};

    FormState comma;
    comma.decimalSeparator = ',';
    comma.slope = "22,5";
    comma.snowFactor = "1,4";
    comma.lathWidth = "100,5";
    comma.woodenLathing = true;
    comma.rafterType = comma.lathType = kProfileTypeNames[26];
    comma.rafterMark = "100x50x4";
    comma.lathMark = "80x40x3";
    comma.steelGradeIndex = 12;
    NoteTitleBlock quoted{QStringLiteral("Дом \"у реки\""), QStringLiteral("ООО «Проект» \\ филиал"),
                          QStringLiteral("Иванов И. И."),       QStringLiteral("Петров П. П."),
                          QStringLiteral("12-\"КР\".РР"),         QStringLiteral("Р"),
                          QStringLiteral("Сидоров С. С."),      QStringLiteral("Козлов К. К.")};
    quoted.framed = false;
    QTest::newRow("comma separator, quoted title block, plain sheets") << comma << quoted;
}

void TestCaseFile::formTravelsWhole()
{
    QFETCH(FormState, form);
    QFETCH(NoteTitleBlock, titleBlock);
    const QByteArray json = CaseJson(form, titleBlock);
    QCOMPARE(json.count('\n'), 1); // a batch line
    // Read back on a system whose separator is the other one: the file's own wins.
    const InputCase read = BuildCase(CaseOptionsOfJson(json), QStringLiteral("Sortament.xml"),
                                     form.decimalSeparator == '.' ? ',' : '.');
    QCOMPARE(Described(read.form), Described(form));
    // Saved designations are given ones: the catalog's first does not replace them.
    QCOMPARE(read.designationsGiven, (std::set<std::string>{"rafter-mark", "lath-mark"}));
    QCOMPARE(Described(read.titleBlock), Described(titleBlock));
}

QTEST_APPLESS_MAIN(TestCaseFile)
#include "test_case_file.moc"
