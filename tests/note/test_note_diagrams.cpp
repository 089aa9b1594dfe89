// «Эпюра M» and «Эпюра Q» in the calculation note: vector drawings in the PDF,
// inline SVG in the HTML page, their values against the closed forms of the
// two-span beam.
#include "calculation_note.h"
#include "note_diagrams.h"
#include "note_tools.h"
#include "beam_diagram_drawing.h"
#include "beam_diagrams.h"
#include "run.h"
#include "run_scheme.h"

#include <QImage>
#include <QPainter>

#include <QTemporaryDir>
#include <QtTest>

using namespace tevrin;

namespace {

// The window's default timber rafter: spans 4000 and 3000 mm at 30 degrees.
FinishedRun TimberRun(char separator)
{
    FormState form;
    form.decimalSeparator = separator;
    form.snowFactor = separator == ',' ? "1,6" : "1.6";
    form.woodenRafter = form.woodenLathing = true;
    return std::get<FinishedRun>(RunCalculation(form, {}, nullptr));
}

// The support moment, the span maxima with their positions and the reactions
// from the closed forms over the run's lengths and load, written as the note
// writes numbers.
struct ClosedForms {
    QString support, maxA, maxAAt, maxB, maxBAt;
    QStringList reactions;
    QStringList axial; // at supports 1 and 2: -q∥(lА + lВ), -q∥ lВ
};

ClosedForms ClosedFormsOf(const FinishedRun &run)
{
    const double q = run.statics.qPerpDesign, a = run.statics.lengthA, b = run.statics.lengthB;
    const double r1 = q * (3 * a * a + a * b - b * b) / (8 * a);
    const double r3 = q * (3 * b * b + a * b - a * a) / (8 * b);
    const double radians = 3.141592 * run.input.slopeDeg / 180;
    const double along = run.loads.qDesign * std::cos(radians) * std::sin(radians);
    const auto fixed = [&run](double value, int decimals) {
        return QString::number(value, 'f', decimals).replace('.', QChar::fromLatin1(run.form.decimalSeparator));
    };
    return {fixed(-q * (a * a - a * b + b * b) / 8, 1),
            fixed(r1 * r1 / (2 * q), 1),
            fixed(r1 / q, 3),
            fixed(r3 * r3 / (2 * q), 1),
            fixed(a + b - r3 / q, 3),
            {fixed(r1, 1), fixed(q * (a + b) - r1 - r3, 1), fixed(r3, 1)},
            {fixed(-along * (a + b), 1), fixed(-along * b, 1)}};
}

// A drawing at a scale, on white, in the note's font.
template <typename Painting>
QImage Drawn(QSize size, int scale, const Painting &paint)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans")));
    paint(painter, QRectF(QPointF(), QSizeF(size * scale)));
    return image;
}

// How far two pictures differ, the way a reader would see it: each 4 × 4 block's
// mean grey against the nearest of the other picture's blocks at most a pixel
// away, so that text laid out a pixel apart by another FreeType does not count,
// while a line missing, added or moved further does. Returns the share of
// blocks whose grey differs by more than a fifth of the range.
double BlockDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return 1;
    const int block = 4;
    const auto sum = [block](const QImage &image, int x, int y) {
        int total = 0;
        for (int dy = 0; dy < block; ++dy)
            for (int dx = 0; dx < block; ++dx)
                total += qGray(image.pixel(x + dx, y + dy));
        return total;
    };
    int blocks = 0;
    int differing = 0;
    for (int y = 1; y + block + 1 <= a.height(); y += block)
        for (int x = 1; x + block + 1 <= a.width(); x += block) {
            const int own = sum(a, x, y);
            int nearest = std::abs(own - sum(b, x, y));
            for (int dy = -1; dy <= 1 && nearest > block * block * 51; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    nearest = std::min(nearest, std::abs(own - sum(b, x + dx, y + dy)));
            ++blocks;
            differing += nearest > block * block * 51;
        }
    return double(differing) / blocks;
}

} // namespace

class TestNoteDiagrams : public QObject {
    Q_OBJECT
private slots:
    void vectorDrawingsInThePdf();
    void inlineSvgInTheHtml();
    void sectionAsWritten();
    void upliftNamed();
    void drawingsAsTheirControlImages_data();
    void drawingsAsTheirControlImages();
};

void TestNoteDiagrams::vectorDrawingsInThePdf()
{
    const FinishedRun run = TimberRun(',');
    QTemporaryDir dir;
    const QString pdf = dir.filePath("note.pdf");
    WriteCalculationNote(pdf, NoteFormat::Pdf, run, {});
    // The drawings' own texts are text in the PDF: they are drawn, not pictures of drawings.
    const QString text = OneLine(Output("pdftotext", {"-enc", "UTF-8", pdf, "-"}));
    const ClosedForms values = ClosedFormsOf(run);
    QStringList labels{"Эпюра M, кг·м", "Эпюра Q, кг", "lА = 4,619 м", "lВ = 3,464 м", values.support, values.maxA,
                       "x = " + values.maxAAt + " м", values.maxB, "x = " + values.maxBAt + " м"};
    labels << "Эпюра N, кг" << values.axial;
    // The scheme drawn to the run: its spans as typed, the slope, the supports' numbers.
    labels << "А = 4000" << "В = 3000" << "α = 30°" << "Размеры в мм";
    for (int i = 0; i < 3; ++i)
        labels << QStringLiteral("R%1 = %2 кг").arg(i + 1).arg(values.reactions[i]);
    for (const QString &label : labels)
        QVERIFY2(text.contains(label), qPrintable("PDF lacks " + label));
    // No picture at all: the scheme is drawn too.
    QCOMPARE(Output("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts).mid(2), QStringList());
}

void TestNoteDiagrams::inlineSvgInTheHtml()
{
    const FinishedRun run = TimberRun('.');
    const QString page = CalculationNoteHtml(run, {});
    QCOMPARE(page.count("<svg"), 4); // the scheme and three diagrams
    QVERIFY(page.indexOf("<title>Расчетная схема</title>") < page.indexOf("<title>Эпюра M</title>"));
    QCOMPARE(page.count("<?xml"), 0);
    const ClosedForms values = ClosedFormsOf(run);
    QStringList cells{"<td>" + values.support + " кг·м</td>",
                      "<td>" + values.maxA + " кг·м при x = " + values.maxAAt + " м</td>",
                      "<td>" + values.maxB + " кг·м при x = " + values.maxBAt + " м</td>"};
    for (int i = 0; i < 3; ++i)
        cells << QStringLiteral("R%1 поперек стропильной ноги</td><td>%2 кг</td>").arg(i + 1).arg(values.reactions[i]);
    for (int i = 0; i < 2; ++i)
        cells << QStringLiteral("N у опоры %1</td><td>%2 кг</td>").arg(i + 1).arg(values.axial[i]);
    for (const QString &cell : cells)
        QVERIFY2(page.contains(cell), qPrintable("HTML lacks " + cell));
    // The section comes after the statics and before the section check.
    QVERIFY(page.indexOf(". Статический расчет</h2>") < page.indexOf("<h3>Эпюра M, кг·м</h3>"));
    QVERIFY(page.indexOf("<h3>Эпюра N, кг</h3>") < page.indexOf(". Опорные реакции и продольная сила</h2>"));
    // One caption per diagram: the note's, with the unit; the drawing carries none of its own
    // (its name stays only as the drawing's title for readers that speak it).
    for (const char *caption : {"Эпюра M, кг·м", "Эпюра Q, кг", "Эпюра N, кг"})
        QCOMPARE(page.count(QString::fromUtf8(caption)), 1);
    QCOMPARE(page.count(QStringLiteral("Эпюра")), 6);
    QVERIFY(page.indexOf(". Опорные реакции и продольная сила</h2>") < page.indexOf(". Проверка сечения</h2>"));
    QVERIFY(!page.contains("Отрыв на опоре") && !page.contains("отрыв</span>"));
}

// A short upper span lifts its end off the support: the closed form of R3 is
// negative, and the note names it «отрыв» in the table, below it and in the conclusion.
void TestNoteDiagrams::upliftNamed()
{
    FormState form;
    form.woodenRafter = form.woodenLathing = true;
    form.spanA = "6000";
    form.spanB = "2500";
    form.slope = "35";
    form.woodWidth = "75";
    form.woodHeight = "200";
    const FinishedRun run = std::get<FinishedRun>(RunCalculation(form, {}, nullptr));
    const double q = run.statics.qPerpDesign, a = run.statics.lengthA, b = run.statics.lengthB;
    const double r3 = q * (3 * b * b + a * b - a * a) / (8 * b);
    QVERIFY2(std::abs(r3 + 18.6) < 0.05, qPrintable(QString::number(r3)));
    QVERIFY(std::abs(ComputeBeamDiagrams(run.statics).reactions[2].perpendicular - r3) < 1e-3);
    const QString page = CalculationNoteHtml(run, {});
    const QStringList expected{
        "<td>3</td><td style=\"white-space: nowrap;\">−18.6</td>",
        "font-weight: bold;\">отрыв</span></td></tr>",
        "font-weight: bold;\">Отрыв на опоре 3: R3 = −18.6&nbsp;кг &lt; 0 — стропильная нога отрывается от опоры, "
        "опору нужно закрепить от отрыва.",
        "font-weight: bold;\">Опора 3: отрыв — опору нужно закрепить от отрыва.</span>"};
    for (const QString &text : expected)
        QVERIFY2(page.contains(text), qPrintable("the note lacks " + text));
    QCOMPARE(page.count("отрыв</span></td>"), 1);
}

void TestNoteDiagrams::sectionAsWritten()
{
    QFile fixture(QStringLiteral(TEVRIN_NOTE_FIXTURES "/diagrams_section.html"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QCOMPARE(NoteDiagramsHtml(TimberRun(','), NoteDrawings::Resources), QString::fromUtf8(fixture.readAll()));
}

void TestNoteDiagrams::drawingsAsTheirControlImages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    for (const char *name : {"scheme", "moment"})
        for (const int scale : {1, 2})
            QTest::addRow("%s at %d", name, scale) << QString::fromLatin1(name) << scale;
}

// The drawings against pictures kept in the tree; TEVRIN_WRITE_CONTROL_IMAGES=1 writes today's over them.
void TestNoteDiagrams::drawingsAsTheirControlImages()
{
    QFETCH(QString, name);
    QFETCH(int, scale);
    FormState form;
    form.spanA = "6500";
    form.spanB = "3500";
    form.slope = "25";
    form.woodenRafter = form.woodenLathing = true;
    const FinishedRun run = std::get<FinishedRun>(RunCalculation(form, {}, nullptr));
    const QImage image = name == "scheme"
        ? Drawn(kRunSchemeSize, scale,
                [&](QPainter &painter, const QRectF &target) { PaintRunScheme(painter, target, RunSchemeGeometryOf(run)); })
        : Drawn(kBeamDiagramSize, scale, [&](QPainter &painter, const QRectF &target) {
              PaintBeamDiagram(painter, target, DiagramKind::Moment, ComputeBeamDiagrams(run.statics), '.');
          });
    const QString path = QStringLiteral(TEVRIN_NOTE_FIXTURES "/control/%1-%2x.png").arg(name).arg(scale);
    if (qEnvironmentVariableIntValue("TEVRIN_WRITE_CONTROL_IMAGES") == 1) {
        QVERIFY(image.save(path));
        return;
    }
    const QImage kept(path);
    QVERIFY2(!kept.isNull(), qPrintable(path));
    const double difference = BlockDifference(image.convertToFormat(QImage::Format_RGB32),
                                              kept.convertToFormat(QImage::Format_RGB32));
    QVERIFY2(difference <= 0.003, qPrintable(QStringLiteral("%1: %2 % of the blocks differ").arg(path).arg(difference * 100)));
}

QTEST_MAIN(TestNoteDiagrams)
#include "test_note_diagrams.moc"
