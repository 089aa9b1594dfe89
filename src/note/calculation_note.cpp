#include "calculation_note.h"

#include "design_scheme.h"
#include "note_diagrams.h"
#include "number_format.h"
#include "numbers.h"
#include "report.h"

#include <QBuffer>
#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <charconv>
#include <cmath>

namespace tevrin {

namespace {

const QString kGreen = QStringLiteral("#008000"); // the report's clGreen
const QString kRed = QStringLiteral("#ff0000");   // the report's clRed
const int kSchemeScale = 3;                       // print resolution of the 245 x 218 picture
const QString kSchemeUrl = QStringLiteral("tevrin-scheme.png");

QFont NoteFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

QImage SchemeImage()
{
    QFont font = NoteFont();
    font.setPixelSize(11);
    return DrawDesignScheme(font, kSchemeScale).toImage();
}

QString Escaped(const std::string &text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// The report lines as HTML paragraphs, each in the attributes it was written in.
class HtmlReportView : public ReportView {
public:
    void Clear() override { html.clear(); }
    void AppendLine(std::string text) override
    {
        QString style;
        if (style_ & kBold)
            style += QStringLiteral("font-weight: bold; ");
        if (colour != ReportColour::Default)
            style += QStringLiteral("color: ") + (colour == ReportColour::Green ? kGreen : kRed) + QStringLiteral(";");
        const QString body = text.empty() ? QStringLiteral("&nbsp;") : Escaped(text);
        html += QStringLiteral("<p style=\"margin: 0; ") + style + QStringLiteral("\">") + body + QStringLiteral("</p>\n");
    }
    FontStyle Style() const override { return style_; }
    void SetStyle(FontStyle style) override { style_ = style; }
    void SetColour(ReportColour value) override { colour = value; }

    QString html;

private:
    FontStyle style_ = 0;
    ReportColour colour = ReportColour::Default;
};

class NoteWriter {
public:
    NoteWriter(const FinishedRun &run, const NoteHeader &header, const QString &schemeSource, const QString &diagrams)
        : run(run), in(run.input), loads(run.loads), statics(run.statics), check(run.check), header(header),
          schemeSource(schemeSource), diagrams(diagrams), separator(run.form.decimalSeparator)
    {
    }

    QString Html()
    {
        html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                              "<title>Расчетная записка</title></head>\n"
                              "<body style=\"font-family: 'DejaVu Sans', sans-serif; font-size: 10pt;\">\n");
        Title();
        Scheme();
        Inputs();
        if (run.rafterProfile)
            SteelSection();
        else
            TimberSection();
        Loads();
        Statics();
        html += diagrams;
        SectionCheckSteps();
        Result();
        html += QStringLiteral("</body></html>\n");
        return html;
    }

private:
    // A number as the report writes it: fixed, `decimals` decimals, the run's separator.
    QString Fixed(long double value, int decimals) const
    {
        return QString::fromStdString(FormatReportNumber(value, decimals, separator));
    }

    // An input or catalog value in its shortest exact form, with the run's separator.
    template <typename T>
    QString Exact(T value) const
    {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        QString text = QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
        return text.replace(QLatin1Char('.'), QLatin1Char(separator));
    }

    // A text whose decimal points stand for the run's separator: constants in formulas.
    QString WithSeparator(QString text) const { return text.replace(QLatin1Char('.'), QLatin1Char(separator)); }

    void Heading(const QString &text) { html += QStringLiteral("<h2>") + text + QStringLiteral("</h2>\n"); }
    void Paragraph(const QString &text) { html += QStringLiteral("<p>") + text + QStringLiteral("</p>\n"); }
    // One step of a calculation: what it is, then the formula with the numbers put in.
    void Step(const QString &what, const QString &formula)
    {
        html += QStringLiteral("<p style=\"margin-top: 4px; margin-bottom: 4px;\">") + what
            + QStringLiteral(":<br>&nbsp;&nbsp;&nbsp;&nbsp;") + formula + QStringLiteral("</p>\n");
    }

    void TableStart(const QStringList &headings)
    {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" "
                               "style=\"border-collapse: collapse;\">\n");
        if (headings.isEmpty())
            return;
        html += QStringLiteral("<tr>");
        for (const QString &heading : headings)
            html += QStringLiteral("<th>") + heading + QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
    }
    void Row(const QStringList &cells)
    {
        html += QStringLiteral("<tr>");
        for (const QString &cell : cells)
            html += QStringLiteral("<td>") + cell + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    void TableEnd() { html += QStringLiteral("</table>\n"); }

    void Title()
    {
        html += QStringLiteral("<h1>Расчетная записка</h1>\n");
        Paragraph(QStringLiteral("Проверка стропильной ноги, неразрезной на двух пролетах: прочность при изгибе "
                                 "и прогиб."));
        TableStart({});
        Row({QStringLiteral("Программа"), header.program.toHtmlEscaped()});
        Row({QStringLiteral("Дата и время расчета"), header.madeAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))});
        Row({QStringLiteral("Сортамент"), run.rafterProfile ? header.catalogPath.toHtmlEscaped()
                                                            : QStringLiteral("не использовался")});
        TableEnd();
    }

    void Scheme()
    {
        Heading(QStringLiteral("1. Расчетная схема"));
        html += QStringLiteral("<p><img src=\"") + schemeSource + QStringLiteral("\" width=\"245\" height=\"218\" "
                                                                                "alt=\"Расчетная схема\"></p>\n");
        Paragraph(QStringLiteral("Неразрезная балка на трех опорах с пролетами A и B по горизонтали, наклоненная "
                                 "под углом α; нагрузка q на метр горизонтальной проекции."));
    }

    void Inputs()
    {
        const FormState &form = run.form;
        Heading(QStringLiteral("2. Исходные данные"));
        Paragraph(QStringLiteral("Значения, прочитанные расчетом, в том виде, в каком они введены."));
        TableStart({QStringLiteral("Величина"), QStringLiteral("Значение"), QStringLiteral("Единица")});
        Row({QStringLiteral("Стропила"), form.woodenRafter ? QStringLiteral("Деревянные") : QStringLiteral("Металлические"),
             QString()});
        Row({QStringLiteral("Считать по заданным нагрузкам"), form.givenLoads ? QStringLiteral("да") : QStringLiteral("нет"),
             QString()});
        if (!form.givenLoads)
            Row({QStringLiteral("Обрешетка"),
                 form.woodenLathing ? QStringLiteral("Деревянная") : QStringLiteral("Металлическая"), QString()});
        for (const TextInput &input : kTextInputs)
            if (IsNeeded(input, form))
                Row({QString::fromUtf8(input.label), Escaped(form.*input.text), QString::fromUtf8(input.unit)});
        if (form.woodenRafter) {
            Row({QStringLiteral("Сорт древесины"), Escaped(form.woodGrade), QString()});
        } else {
            Row({QStringLiteral("Профиль стропильной ноги"), Escaped(form.rafterType), QString()});
            Row({QStringLiteral("Марка профиля стропильной ноги"), Escaped(form.rafterMark), QString()});
            Row({QStringLiteral("Сталь"), QString::fromUtf8(kSteelGradeNames.at(form.steelGradeIndex)), QString()});
        }
        if (run.lathMass) {
            Row({QStringLiteral("Профиль обрешетки"), Escaped(form.lathType), QString()});
            Row({QStringLiteral("Марка профиля обрешетки"), Escaped(form.lathMark), QString()});
        }
        TableEnd();
    }

    void SteelSection()
    {
        const ProfileRecord &profile = *run.rafterProfile;
        const SteelResistance &steel = *run.steel;
        Heading(QStringLiteral("3. Профили и сталь"));
        TableStart({QStringLiteral("Элемент"), QStringLiteral("Тип"), QStringLiteral("Марка"), QStringLiteral("Ts, см"),
                    QStringLiteral("Tf, см"), QStringLiteral("Ix, см4"), QStringLiteral("Wx, см3"),
                    QStringLiteral("P, кг/м")});
        Row({QStringLiteral("Стропильная нога"), Escaped(profile.type), Escaped(profile.marka), Exact(profile.ts),
             Exact(profile.tf), Exact(profile.ix), Exact(profile.wx), Exact(profile.p)});
        if (run.lathMass) {
            const QString none = QStringLiteral("—");
            Row({QStringLiteral("Обрешетка"), Escaped(in.lathProfileType), Escaped(in.lathProfileMark), none, none, none,
                 none, Exact(*run.lathMass)});
        }
        TableEnd();
        const QString grade = QString::fromUtf8(kSteelGradeNames.at(in.steelGradeIndex));
        Step(QStringLiteral("Толщина проката, наибольшая из толщин стенки и полки"),
             QStringLiteral("t = max(10·Ts; 10·Tf) = max(10 × ") + Exact(profile.ts) + QStringLiteral("; 10 × ")
                 + Exact(profile.tf) + QStringLiteral(") = ") + Fixed(steel.thicknessMm, 1) + QStringLiteral(" мм"));
        if (steel.range) {
            const ThicknessRange &range = *steel.range;
            QString bounds = Exact(range.from) + (range.fromIncluded ? QStringLiteral(" ≤ t") : QStringLiteral(" &lt; t"));
            if (std::isfinite(range.to))
                bounds += (range.toIncluded ? QStringLiteral(" ≤ ") : QStringLiteral(" &lt; ")) + Exact(range.to);
            Step(QStringLiteral("Расчетное сопротивление стали ") + grade + QStringLiteral(" по пределу текучести"),
                 QStringLiteral("Ry = ") + Fixed(steel.ry, 1) + QStringLiteral(" МПа при ") + bounds
                     + QStringLiteral(" мм"));
        } else {
            Step(QStringLiteral("Расчетное сопротивление стали ") + grade + QStringLiteral(" по пределу текучести"),
                 QStringLiteral("для t = ") + Fixed(steel.thicknessMm, 1)
                     + QStringLiteral(" мм не определено; для приблизительного расчета Ry = ") + Fixed(steel.ry, 1)
                     + QStringLiteral(" МПа"));
        }
    }

    void TimberSection()
    {
        const TimberStrength &timber = *run.timber;
        Heading(QStringLiteral("3. Сечение и древесина"));
        const QString size = QString::number(in.woodWidthMm) + QStringLiteral(" × ") + QString::number(in.woodHeightMm);
        static const char *const kClassNames[] = {
            "широкое (b > 130 мм, 130 ≤ h ≤ 500 мм)",
            "среднее (110 ≤ b ≤ 130 мм, 110 ≤ h ≤ 500 мм)",
            "прочее (не широкое и не среднее)",
        };
        Step(QStringLiteral("Сечение b × h = ") + size + QStringLiteral(" мм, сорт ") + Escaped(in.woodGrade),
             QStringLiteral("класс сечения: ") + QString::fromUtf8(kClassNames[static_cast<int>(timber.sizeClass)]));
        Step(QStringLiteral("Прочность древесины при изгибе для сорта и класса сечения"),
             QStringLiteral("fm = ") + Fixed(timber.fm, 1) + QStringLiteral(" МПа"));
    }

    void Loads()
    {
        Heading(QStringLiteral("4. Нагрузки"));
        const QString cos = Fixed(loads.cosSlope, 4);
        Step(QStringLiteral("Косинус угла наклона"),
             QStringLiteral("cos α = cos ") + Exact(in.slopeDeg) + QStringLiteral("° = ") + cos);
        if (loads.givenLoads) {
            Paragraph(QStringLiteral("Нагрузки заданы (на метр горизонтальной проекции): нормативная qн = ")
                      + Fixed(loads.qNorm, 2) + QStringLiteral(" кг/м, расчетная qр = ") + Fixed(loads.qDesign, 2)
                      + QStringLiteral(" кг/м."));
            return;
        }
        QString snowCoefficient;
        if (loads.snowCoefficient == 1)
            snowCoefficient = QStringLiteral("μ = 1 (α ≤ 25°)");
        else if (loads.snowCoefficient == 0)
            snowCoefficient = QStringLiteral("μ = 0 (α ≥ 60°)");
        else
            snowCoefficient = QStringLiteral("μ = 1 − (α − 25) / 35 = 1 − (") + Exact(in.slopeDeg)
                + QStringLiteral(" − 25) / 35 = ") + Fixed(loads.snowCoefficient, 4);
        Step(QStringLiteral("Коэффициент перехода к снеговой нагрузке на покрытие"), snowCoefficient);
        if (loads.snowAreaLoad != in.snowLoad)
            Step(QStringLiteral("Снеговая нагрузка, увеличенная для уклонов от 20° до 30°"),
                 WithSeparator(QStringLiteral("s = 1.25 × S = 1.25 × "))
                     + Exact(in.snowLoad) + QStringLiteral(" = ") + Fixed(loads.snowAreaLoad, 2) + QStringLiteral(" кг/м2"));
        else
            Step(QStringLiteral("Снеговая нагрузка"),
                 QStringLiteral("s = S = ") + Fixed(loads.snowAreaLoad, 2) + QStringLiteral(" кг/м2"));

        const DeadLoadFactors factors = DeadLoadFactorsOf(in.rafterKind, in.lathKind);
        const QString step = Exact(in.rafterStep);
        QString rafterFormula;
        if (in.rafterKind == RafterKind::Steel)
            rafterFormula = QStringLiteral("P / cos α = ") + Exact(run.rafterProfile->p) + QStringLiteral(" / ") + cos;
        else
            rafterFormula = QStringLiteral("b·h·600 / cos α = ") + Exact(in.woodWidth) + QStringLiteral(" × ")
                + Exact(in.woodHeight) + QStringLiteral(" × 600 / ") + cos;
        QString lathFormula;
        if (run.lathMass)
            lathFormula = QStringLiteral("Pо·шаг стропил / (шаг обрешетки · cos α) = ") + Exact(*run.lathMass)
                + QStringLiteral(" × ") + step + QStringLiteral(" / (") + Exact(in.lathStep) + QStringLiteral(" × ") + cos
                + QStringLiteral(")");
        else
            lathFormula = QStringLiteral("bо·hо·600·шаг стропил / шаг обрешетки / cos α = ") + Exact(in.lathWidth)
                + QStringLiteral(" × ") + Exact(in.lathHeight) + QStringLiteral(" × 600 × ") + step + QStringLiteral(" / ")
                + Exact(in.lathStep) + QStringLiteral(" / ") + cos;
        const QString coverFormula = QStringLiteral("g·шаг стропил / cos α = ") + Exact(in.coverWeight)
            + QStringLiteral(" × ") + step + QStringLiteral(" / ") + cos;
        const QString snowFormula = QStringLiteral("s·μ·шаг стропил = ") + Fixed(loads.snowAreaLoad, 2)
            + QStringLiteral(" × ") + Fixed(loads.snowCoefficient, 4) + QStringLiteral(" × ") + step;

        Paragraph(QStringLiteral("Погонные нагрузки на стропильную ногу, кг на метр горизонтальной проекции "
                                 "(шаги и сечения в метрах, плотность древесины 600 кг/м3):"));
        TableStart({QStringLiteral("Нагрузка"), QStringLiteral("Нормативная, кг/м"), QStringLiteral("γf"),
                    QStringLiteral("Расчетная, кг/м")});
        const auto component = [&](const QString &name, const QString &formula, float norm, const QString &factor,
                                   float design) {
            Row({name, formula + QStringLiteral(" = ") + Fixed(norm, 2), factor,
                 Fixed(norm, 2) + QStringLiteral(" × ") + factor + QStringLiteral(" = ") + Fixed(design, 2)});
        };
        component(QStringLiteral("Собственный вес стропильной ноги"), rafterFormula, loads.rafterWeight,
                  Exact(factors.rafter), loads.rafterWeightDesign);
        component(QStringLiteral("Обрешетка"), lathFormula, loads.lathWeight, Exact(factors.lath), loads.lathWeightDesign);
        component(QStringLiteral("Покрытие"), coverFormula, loads.coverLoad, Exact(factors.cover), loads.coverLoadDesign);
        component(QStringLiteral("Снег"), snowFormula, loads.snowLineLoad, Exact(in.snowFactor), loads.snowLineLoadDesign);
        Row({QStringLiteral("<b>Итого</b>"), QStringLiteral("<b>qн = ") + Fixed(loads.qNorm, 2) + QStringLiteral("</b>"),
             QString(), QStringLiteral("<b>qр = ") + Fixed(loads.qDesign, 2) + QStringLiteral("</b>")});
        TableEnd();
    }

    void Statics()
    {
        Heading(QStringLiteral("5. Статический расчет"));
        const QString cos = Fixed(statics.cosSlope, 4);
        const QString lengthA = Fixed(statics.lengthA, 3);
        const QString lengthB = Fixed(statics.lengthB, 3);
        Step(QStringLiteral("Длина пролета А по скату"),
             QStringLiteral("lA = A / cos α = ") + Exact(in.spanA) + QStringLiteral(" / ") + cos + QStringLiteral(" = ")
                 + lengthA + QStringLiteral(" м"));
        Step(QStringLiteral("Длина пролета B по скату"),
             QStringLiteral("lB = B / cos α = ") + Exact(in.spanB) + QStringLiteral(" / ") + cos + QStringLiteral(" = ")
                 + lengthB + QStringLiteral(" м"));
        Step(QStringLiteral("Нормативная нагрузка поперек стропильной ноги"),
             QStringLiteral("qн⊥ = qн·cos²α = ") + Fixed(loads.qNorm, 2) + QStringLiteral(" × ") + cos
                 + QStringLiteral("² = ") + Fixed(statics.qPerpNorm, 2) + QStringLiteral(" кг/м"));
        Step(QStringLiteral("Расчетная нагрузка поперек стропильной ноги"),
             QStringLiteral("qр⊥ = qр·cos²α = ") + Fixed(loads.qDesign, 2) + QStringLiteral(" × ") + cos
                 + QStringLiteral("² = ") + Fixed(statics.qPerpDesign, 2) + QStringLiteral(" кг/м"));
        Step(QStringLiteral("Момент на средней опоре"),
             QStringLiteral("M = (lA³ + lB³)·qр⊥ / (8·(lA + lB)) = (") + lengthA + QStringLiteral("³ + ") + lengthB
                 + QStringLiteral("³) × ") + Fixed(statics.qPerpDesign, 2) + QStringLiteral(" / (8 × (") + lengthA
                 + QStringLiteral(" + ") + lengthB + QStringLiteral(")) = ") + Fixed(check.moment, 1)
                 + QStringLiteral(" кг*м"));
        Step(QStringLiteral("Пролет для проверки прогиба, больший из пролетов по скату"),
             QStringLiteral("L = 100·max(lA; lB) = ") + Fixed(check.deflectionSpan, 2) + QStringLiteral(" см"));
    }

    void SectionCheckSteps()
    {
        Heading(QStringLiteral("6. Проверка сечения"));
        const bool steel = check.resistanceKind == RafterKind::Steel;
        const QString moment = Fixed(check.moment, 1);
        const QString w = Fixed(check.sectionModulus, 1);
        const QString i = Fixed(check.inertia, 1);
        const QString stress = Fixed(check.stress, 2);
        const QString resistance = Fixed(check.resistance, 1);
        const QString r = steel ? QStringLiteral("R") : QStringLiteral("fmd");
        if (steel) {
            Step(QStringLiteral("Момент сопротивления сечения"), QStringLiteral("W = Wx = ") + w + QStringLiteral(" см3"));
            Step(QStringLiteral("Момент инерции сечения"), QStringLiteral("I = Ix = ") + i + QStringLiteral(" см4"));
        } else {
            const QString b = QString::number(in.woodWidthMm);
            const QString h = QString::number(in.woodHeightMm);
            Step(QStringLiteral("Момент сопротивления сечения, b и h в мм, целая часть b·h²/6"),
                 QStringLiteral("W = [b·h²/6] / 1000 = [") + b + QStringLiteral(" × ") + h + QStringLiteral("² / 6] / 1000 = ")
                     + w + QStringLiteral(" см3"));
            Step(QStringLiteral("Момент инерции сечения"),
                 QStringLiteral("I = b·h³/12 / 10000 = ") + b + QStringLiteral(" × ") + h
                     + QStringLiteral("³ / 12 / 10000 = ") + i + QStringLiteral(" см4"));
        }
        Step(QStringLiteral("Напряжение при изгибе"),
             QStringLiteral("σ = 10·M / W = 10 × ") + moment + QStringLiteral(" / ") + w + QStringLiteral(" = ") + stress
                 + QStringLiteral(" МПа"));
        if (steel)
            Step(WithSeparator(QStringLiteral("Расчетное сопротивление стали с коэффициентом условий работы 0.9")),
                 WithSeparator(QStringLiteral("R = 0.9·Ry = 0.9 × "))
                     + Fixed(run.steel->ry, 1) + QStringLiteral(" = ") + resistance + QStringLiteral(" МПа"));
        else
            Step(WithSeparator(QStringLiteral("Расчетное сопротивление на изгиб, kmod = 0.8")),
                 WithSeparator(QStringLiteral("fmd = kmod·fm = 0.8 × "))
                     + Fixed(run.timber->fm, 1) + QStringLiteral(" = ") + resistance + QStringLiteral(" МПа"));
        Step(QStringLiteral("Условие прочности"),
             QStringLiteral("σ &lt; ") + r + QStringLiteral(": ") + stress + (check.strengthOk ? QStringLiteral(" &lt; ") : QStringLiteral(" ≥ "))
                 + resistance + QStringLiteral(" — ")
                 + (check.strengthOk ? QStringLiteral("выполнено") : QStringLiteral("не выполнено")));
        if (!steel)
            Step(QStringLiteral("Коэффициент использования"),
                 QStringLiteral("σ / fmd = ") + stress + QStringLiteral(" / ") + resistance + QStringLiteral(" = ")
                     + Fixed(*run.utilisation, 3));
        if (check.strengthOk)
            Step(QStringLiteral("Запас прочности"),
                 QStringLiteral("(") + r + QStringLiteral(" − σ) / σ × 100 = (") + resistance + QStringLiteral(" − ") + stress
                     + QStringLiteral(") / ") + stress + QStringLiteral(" × 100 = ") + Fixed(check.reserve * 100.0L, 2)
                     + QStringLiteral("%"));
        Step(QStringLiteral("Несущая способность"),
             QStringLiteral("Mu = ") + r + QStringLiteral("·W / 10 = ") + resistance + QStringLiteral(" × ") + w
                 + QStringLiteral(" / 10 = ") + Fixed(check.capacity, 1) + QStringLiteral(" кг*м"));
        const QString span = Fixed(check.deflectionSpan, 2);
        const QString stiffness = steel ? QStringLiteral("384 × 206000") : QStringLiteral("38400000");
        const QString loadFactor = WithSeparator(steel ? QStringLiteral("0.001") : QStringLiteral("0.01"));
        Step(WithSeparator(steel ? QStringLiteral("Прогиб (E = 206000 МПа, жесткость с коэффициентом 0.8)")
                                 : QStringLiteral("Прогиб (E = 100000 кг/см2, жесткость с коэффициентом 0.8)")),
             QStringLiteral("f = L⁴·5·qн⊥·") + loadFactor + QStringLiteral(" / (") + stiffness
                 + WithSeparator(QStringLiteral("·I·0.8) = ")) + span
                 + QStringLiteral("⁴ × 5 × ") + Fixed(statics.qPerpNorm, 2) + QStringLiteral(" × ") + loadFactor
                 + QStringLiteral(" / (") + stiffness + QStringLiteral(" × ") + i
                 + WithSeparator(QStringLiteral(" × 0.8) = "))
                 + Fixed(check.deflection, 2) + QStringLiteral(" см"));
        Step(QStringLiteral("Допустимый прогиб"),
             QStringLiteral("fu = L / 200 = ") + span + QStringLiteral(" / 200 = ") + Fixed(check.allowedDeflection, 2)
                 + QStringLiteral(" см"));
        Step(QStringLiteral("Условие по прогибу"),
             QStringLiteral("f &lt; fu: ") + Fixed(check.deflection, 2)
                 + (check.deflectionOk ? QStringLiteral(" &lt; ") : QStringLiteral(" ≥ ")) + Fixed(check.allowedDeflection, 2)
                 + QStringLiteral(" — ") + (check.deflectionOk ? QStringLiteral("выполнено") : QStringLiteral("не выполнено")));
    }

    void Result()
    {
        Heading(QStringLiteral("7. Результат"));
        HtmlReportView view;
        WriteCalculationReport(check, view, separator);
        html += view.html;
    }

    const FinishedRun &run;
    const RafterInput &in;
    const RafterLoads &loads;
    const RafterStatics &statics;
    const SectionCheck &check;
    const NoteHeader &header;
    const QString schemeSource;
    const QString diagrams; // the M and Q diagrams' section
    const char separator;
    QString html;
};

QByteArray PngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QString CalculationNoteHtml(const FinishedRun &run, const NoteHeader &header)
{
    const QString scheme = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(PngOf(SchemeImage()).toBase64());
    return NoteWriter(run, header, scheme, NoteDiagramsHtml(run, NoteDrawings::Inline)).Html();
}

std::unique_ptr<QTextDocument> CalculationNoteDocument(const FinishedRun &run, const NoteHeader &header)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(NoteFont());
    document->addResource(QTextDocument::ImageResource, QUrl(kSchemeUrl), SchemeImage());
    AddNoteDiagrams(*document, run);
    document->setHtml(NoteWriter(run, header, kSchemeUrl, NoteDiagramsHtml(run, NoteDrawings::Resources)).Html());
    return document;
}

void WriteCalculationNote(const QString &path, NoteFormat format, const FinishedRun &run, const NoteHeader &header)
{
    if (format == NoteFormat::Html)
        return WriteWholeFile(path, CalculationNoteHtml(run, header).toUtf8());
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // The document keeps a margin of its own of 2 cm around the text.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(300);
        writer.setTitle(QStringLiteral("Расчетная записка"));
        writer.setCreator(header.program);
        CalculationNoteDocument(run, header)->print(&writer);
    }
    WriteWholeFile(path, pdf);
}

} // namespace tevrin
