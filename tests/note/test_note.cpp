// The calculation note as PDF and HTML: every input, every intermediate value
// and both verdicts, against numbers worked out here from the inputs.
#include "calculation_note.h"
#include "example_profiles.h"
#include "numbers.h"
#include "run.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace tevrin;

namespace {

struct NoteCase {
    FormState form;
    QStringList texts; // what the note must show, numbers with the case's separator
};

QString Fixed(double value, int decimals, char separator)
{
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(separator));
}

// The worked example's inputs; the loads, statics and check of both rafters,
// in double precision, rounded only where they are shown.
NoteCase Worked(bool timber, char separator)
{
    NoteCase c;
    FormState &form = c.form;
    form.decimalSeparator = separator;
    form.snowFactor = Fixed(1.6, 1, separator).toStdString();
    form.woodenRafter = form.woodenLathing = timber;
    form.rafterType = "Rafter type";
    form.rafterMark = "R1";
    form.lathType = "Lath type";
    form.lathMark = "L1";
    form.steelGradeIndex = 1; // С245

    const auto show = [&](double value, int decimals) { c.texts << Fixed(value, decimals, separator); };
    const double pi = 3.141592;
    const double cos = std::cos(pi * 30 / 180);
    const double coefficient = 1 - (30.0 - 25) / 35;
    const double snowArea = 120 * 1.25;
    const double rafter = timber ? 0.05 * 0.15 * 600 / cos : 10 / cos;
    const double lath = timber ? 0.1 * 0.032 * 600 * 1.2 / 0.35 / cos : 3 * 1.2 / (0.35 * cos);
    const double cover = 10 * 1.2 / cos;
    const double snow = snowArea * coefficient * 1.2;
    const double rafterFactor = timber ? 1.1 : 1.05;
    const double lathFactor = timber ? 1.1 : 1.05;
    const double qNorm = rafter + lath + cover + snow;
    const double qDesign = rafter * rafterFactor + lath * lathFactor + cover * 1.1 + snow * 1.6;
    show(cos, 4);
    show(coefficient, 4);
    show(snowArea, 2);
    for (const double component : {rafter, lath, cover, snow, rafter * rafterFactor, lath * lathFactor, cover * 1.1,
                                   snow * 1.6, qNorm, qDesign})
        show(component, 2);

    const double lengthA = 4 / cos;
    const double lengthB = 3 / cos;
    const double qPerpNorm = qNorm * cos * cos;
    const double qPerpDesign = qDesign * cos * cos;
    const double moment = (std::pow(lengthA, 3) + std::pow(lengthB, 3)) * qPerpDesign / (8 * (lengthA + lengthB));
    const double span = 100 * lengthA;
    show(lengthA, 3);
    show(lengthB, 3);
    show(qPerpNorm, 2);
    show(qPerpDesign, 2);
    show(moment, 1);
    show(span, 2);

    const double w = timber ? std::floor(50.0 * 150 * 150 / 6) / 1000 : 100;
    const double inertia = timber ? 50.0 * std::pow(150, 3) / 12 / 10000 : 1000;
    const double stress = 10 * moment / w;
    const double resistance = timber ? 0.8 * 13 : 0.9 * 240;
    const double deflection = timber ? std::pow(span, 4) * 5 * qPerpNorm * 0.01 / (38400000 * inertia * 0.8)
                                     : std::pow(span, 4) * 5 * qPerpNorm * 0.001 / (384 * 206000 * inertia * 0.8);
    show(w, 1);
    show(inertia, 1);
    show(stress, 2);
    show(resistance, 1);
    show(resistance * w / 10, 1);
    show(deflection, 2);
    show(span / 200, 2);
    if (timber) {
        show(13, 1); // fm of grade 2 in the other size class
        show(stress / resistance, 3);
        c.texts << "Прочность не обеспечена." << "По прогибам сечение не проходит.";
    } else {
        show(240, 1); // Ry of С245 at 8 mm
        show(8, 1);
        show((resistance - stress) / stress * 100, 2);
        c.texts << "С245" << "2 ≤ t ≤ 20" << "Rafter type" << "R1" << "Lath type" << "L1"
                << Fixed(0.8, 1, separator) << "Прочность обеспечена." << "По прогибам сечение проходит.";
    }
    // Every input the run read, as typed.
    for (const TextInput &input : kTextInputs)
        if (IsNeeded(input, form))
            c.texts << QString::fromStdString(form.*input.text) + " " + QString::fromUtf8(input.unit);
    return c;
}

FinishedRun Finish(const FormState &form)
{
    const ProfileLookup catalog{[](const std::string &type, const std::string &marka) {
                                    ProfileRecord profile = ExampleRafterProfile();
                                    profile.type = type;
                                    profile.marka = marka;
                                    return profile;
                                },
                                [](const std::string &, const std::string &) { return kExampleLathMass; }};
    return std::get<FinishedRun>(RunCalculation(form, catalog, nullptr));
}

QString Output(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        qFatal("%s is not installed (poppler-utils)", qPrintable(program));
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        qFatal("%s failed", qPrintable(program));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString OneLine(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.replace(blanks, QStringLiteral(" "));
}

// The HTML as text: tags dropped, the few entities the note writes put back.
QString HtmlText(const QString &html)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    QString text = html;
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    return OneLine(text.replace(QStringLiteral("&amp;"), QStringLiteral("&")));
}

} // namespace

class TestNote : public QObject {
    Q_OBJECT
private slots:
    void carriesEveryValue_data();
    void carriesEveryValue();
    void formatFromExtension();
    void failedWriteNamesTheFile();
};

void TestNote::carriesEveryValue_data()
{
    QTest::addColumn<bool>("timber");
    QTest::addColumn<char>("separator");
    QTest::newRow("timber, point") << true << '.';
    QTest::newRow("steel, comma") << false << ',';
}

void TestNote::carriesEveryValue()
{
    QFETCH(bool, timber);
    QFETCH(char, separator);
    const NoteCase worked = Worked(timber, separator);
    const FinishedRun run = Finish(worked.form);
    const NoteHeader header{QStringLiteral("Tevrin 1.0.1a"), QDateTime(QDate(2026, 3, 1), QTime(9, 30, 5)),
                            QStringLiteral("/opt/tevrin/Sortament.xml")};
    QTemporaryDir dir;
    const QString pdf = dir.filePath("note.pdf");
    const QString html = dir.filePath("note.html");
    WriteCalculationNote(pdf, NoteFormat::Pdf, run, header);
    WriteCalculationNote(html, NoteFormat::Html, run, header);

    QFile htmlFile(html);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(htmlFile.readAll());
    const QString pdfText = OneLine(Output("pdftotext", {"-enc", "UTF-8", pdf, "-"}));
    QStringList texts = worked.texts;
    texts << "Tevrin 1.0.1a" << "01.03.2026 09:30:05";
    if (!timber)
        texts << "/opt/tevrin/Sortament.xml";
    for (const QString &text : texts) {
        QVERIFY2(pdfText.contains(text), qPrintable("PDF lacks " + text));
        QVERIFY2(HtmlText(page).contains(text), qPrintable("HTML lacks " + text));
    }
    // The report's twelve lines close the note, verdicts in their colours.
    const QString strength = timber ? "color: #ff0000;\">Прочность не обеспечена." : "color: #008000;\">Прочность обеспечена.";
    const QString deflection = timber ? "color: #ff0000;\">По прогибам сечение не проходит."
                                      : "color: #008000;\">По прогибам сечение проходит.";
    QVERIFY(page.contains(strength));
    QVERIFY(page.contains(deflection));
    QVERIFY(pdfText.contains(timber ? "Расчетное сопротивление на изгиб fmd = 10.4 МПа."
                                    : "Расчетное сопротивление стали R = 216,0 МПа."));

    // A self-contained page, and an A4 PDF whose fonts travel with it.
    static const QRegularExpression sources(QStringLiteral("src=\"([^\"]*)\""));
    for (const QRegularExpressionMatch &source : sources.globalMatch(page))
        QVERIFY(source.captured(1).startsWith("data:image/png;base64,"));
    QVERIFY(page.contains("<img src=\"data:image/png;base64,"));
    QVERIFY(Output("pdfinfo", {pdf}).contains("(A4)"));
    const QStringList fonts = Output("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    const qsizetype embedded = fonts.first().indexOf(" emb ") + 1; // the column under the heading "emb"
    for (const QString &font : fonts.mid(2))
        QVERIFY2(font.mid(embedded, 3) == "yes", qPrintable(font));
}

void TestNote::formatFromExtension()
{
    QCOMPARE(NoteFormatOf("a/note.PDF"), std::optional(NoteFormat::Pdf));
    QCOMPARE(NoteFormatOf("note.html"), std::optional(NoteFormat::Html));
    QCOMPARE(NoteFormatOf("note.htm"), std::optional(NoteFormat::Html));
    QCOMPARE(NoteFormatOf("note.txt"), std::nullopt);
    QCOMPARE(NoteFormatOf("pdf"), std::nullopt);
}

void TestNote::failedWriteNamesTheFile()
{
    QTemporaryDir dir;
    const FinishedRun run = Finish(Worked(true, '.').form);
    const QString missingFolder = dir.filePath("no-such-folder/note.pdf");
    try {
        WriteCalculationNote(missingFolder, NoteFormat::Pdf, run, {});
        QFAIL("a note into a missing folder was written");
    } catch (const Error &error) {
        QVERIFY(QString::fromStdString(error.Text()).contains("note.pdf"));
    }
}

QTEST_MAIN(TestNote)
#include "test_note.moc"
