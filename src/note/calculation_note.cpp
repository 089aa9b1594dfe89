#include "calculation_note.h"

#include "beam_diagrams.h"
#include "design_constants.h"
#include "further_checks.h"
#include "note_diagrams.h"
#include "note_figures.h"
#include "note_pages.h"
#include "numbers.h"
#include "profile_types.h"
#include "whole_file.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextDocumentWriter>
#include <QUrl>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace tevrin {

namespace {

const QString kGreen = QStringLiteral("#008000"); // the report's clGreen
const QString kRed = QStringLiteral("#ff0000");   // the report's clRed

const QString kSteelCode = QStringLiteral("СНиП II-23-81*");
const QString kTimberCode = QStringLiteral("СНБ 5.05.01-2000");
const QString kLoadsCode = QStringLiteral("СНиП 2.01.07-85");
// Significant digits of what the note works out itself: utilisations and the margin.
const int kUseDigits = 3;
const int kMarginDigits = 3;

// The window's units as the note writes them.
const std::pair<const char *, const char *> kUnits[] = {{"кг/м2", "кг/м²"}};

QFont NoteFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(10);
    return font;
}

// Text from the user, a case or the catalog, as HTML: markup characters and the
// figures' marker characters become references, so that no such text is ever
// taken for markup or for a figure of the note.
QString Escaped(const QString &text)
{
    return NoteFigures::Escaped(text.toHtmlEscaped());
}

QString Escaped(const std::string &text)
{
    return Escaped(TextAsTyped(text));
}

QString UnitOf(const TextInput &input)
{
    for (const auto &[window, note] : kUnits)
        if (std::string_view(input.unit) == window)
            return QString::fromUtf8(note);
    return QString::fromUtf8(input.unit);
}

QString Coloured(const QString &html, bool ok)
{
    return QStringLiteral("<span style=\"color: ") + (ok ? kGreen : kRed) + QStringLiteral("; font-weight: bold;\">")
        + html + QStringLiteral("</span>");
}

class NoteWriter {
public:
    NoteWriter(const FinishedRun &run, const NoteHeader &header, const QString &scheme, const QString &diagrams)
        : run(run), in(run.input), loads(run.loads), statics(run.statics), check(run.check), header(header),
          scheme(scheme), diagrams(diagrams), beam(ComputeBeamDiagrams(run.statics)),
          further(CheckFurther(run)), figures(run.form.decimalSeparator), steel(run.rafterProfile.has_value())
    {
    }

    QString Html()
    {
        html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
            + Escaped(NoteTitle(header.titleBlock))
            + QStringLiteral("</title></head>\n"
                             "<body style=\"font-family: 'DejaVu Sans', sans-serif; font-size: 10pt;\">\n");
        TitleBlock();
        Norms();
        Scheme();
        Assumptions();
        Inputs();
        if (steel)
            SteelSection();
        else
            TimberSection();
        Loads();
        Statics();
        html += diagrams;
        Reactions();
        SectionCheckSteps();
        FurtherChecksSteps();
        Conclusion();
        Signatures();
        html += QStringLiteral("</body></html>\n");
        figures.Settle();
        return figures.Filled(html);
    }

private:
    QString F(FigureId figure) const { return NoteFigures::Placeholder(figure); }
    // A number of the prose, written with a comma, in the run's separator.
    QString N(const char *number) const
    {
        return QString::fromLatin1(number).replace(QLatin1Char(','), QLatin1Char(run.form.decimalSeparator));
    }
    FigureId Constant(double value) { return figures.Given(value); }
    // A design value of the calculation in the prose, in the run's separator.
    QString Prose(double value) const
    {
        return QString::number(value, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(run.form.decimalSeparator));
    }
    // The divisor of the allowed deflection, L / 200.
    static double DeflectionDivisor() { return double(1 / kAllowedDeflectionRatio); }

    void Heading(const QString &title)
    {
        ++section;
        html += QStringLiteral("<h2>") + QString::number(section) + QStringLiteral(". ") + title + QStringLiteral("</h2>\n");
    }
    void Paragraph(const QString &text) { html += QStringLiteral("<p>") + text + QStringLiteral("</p>\n"); }
    void List(const QStringList &items)
    {
        html += QStringLiteral("<ul>\n");
        for (const QString &item : items)
            html += QStringLiteral("<li>") + item + QStringLiteral("</li>\n");
        html += QStringLiteral("</ul>\n");
    }
    // One step of a calculation: what it is, then the formula with the numbers
    // put in, indented as a whole; the label keeps with its formula on paper.
    void Step(const QString &what, const QString &formula)
    {
        html += QStringLiteral("<p style=\"margin-top: 6px; margin-bottom: 0px;\">") + what + QStringLiteral(":</p>\n")
            + QStringLiteral("<p style=\"margin-top: 0px; margin-bottom: 0px; margin-left: 24px;\">") + formula
            + QStringLiteral("</p>\n");
    }
    // A step whose printed operation gives its printed result.
    void Formula(const QString &what, const QString &symbolic, const NoteExpr &operation, FigureId result,
                 const QString &unit)
    {
        figures.Equation(operation, result);
        Step(what, Equation(symbolic, operation, result, unit));
    }
    // A step whose result the note works out from the figures as printed.
    FigureId Worked(const QString &what, const QString &symbolic, const NoteExpr &operation, int digits,
                    const QString &unit)
    {
        const FigureId result = figures.Derived(operation, digits);
        Step(what, Equation(symbolic, operation, result, unit));
        return result;
    }
    QString Equation(const QString &symbolic, const NoteExpr &operation, FigureId result, const QString &unit) const
    {
        const QString start = symbolic.isEmpty() ? QString() : symbolic + QStringLiteral(" = ");
        return start + operation.Text() + QStringLiteral(" = ") + F(result) + Unit(unit);
    }
    static QString Unit(const QString &unit)
    {
        return unit.isEmpty() ? QString() : QStringLiteral("&nbsp;") + unit;
    }
    // The relation the check decided, in its colour.
    void Condition(const QString &what, const QString &symbolic, FigureId left, FigureId right, bool less)
    {
        figures.Comparison(left, right, less);
        Step(what, Coloured(symbolic + QStringLiteral(": ") + F(left) + (less ? QStringLiteral(" ≤ ") : QStringLiteral(" ≥ "))
                                + F(right) + QStringLiteral(" — ")
                                + (less ? QStringLiteral("выполнено") : QStringLiteral("не выполнено")),
                            less));
    }

    struct Cell {
        QString html;
        bool number = false; // kept on one line
    };
    void TableStart(const QStringList &headings)
    {
        html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                               "style=\"border-collapse: collapse;\">\n");
        if (headings.isEmpty())
            return;
        html += QStringLiteral("<tr>");
        for (const QString &heading : headings)
            html += QStringLiteral("<th>") + heading + QStringLiteral("</th>");
        html += QStringLiteral("</tr>\n");
    }
    void Row(const std::vector<Cell> &cells)
    {
        html += QStringLiteral("<tr>");
        for (const Cell &cell : cells)
            html += (cell.number ? QStringLiteral("<td style=\"white-space: nowrap;\">") : QStringLiteral("<td>"))
                + cell.html + QStringLiteral("</td>");
        html += QStringLiteral("</tr>\n");
    }
    void TableEnd() { html += QStringLiteral("</table>\n"); }

    QString SteelGrade() const { return QString::fromUtf8(kSteelGradeNames.at(in.steelGradeIndex)); }
    QString DesignCode() const { return steel ? kSteelCode : kTimberCode; }
    // Timber density enters through a timber rafter or timber lathing.
    bool UsesTimberDensity() const { return !steel || (!loads.givenLoads && in.lathKind == RafterKind::Wood); }

    void TitleBlock()
    {
        html += QStringLiteral("<h1>Расчетная записка</h1>\n");
        Paragraph(QStringLiteral("Проверка стропильной ноги, неразрезной на двух пролетах: прочность при изгибе "
                                 "и прогиб."));
        std::vector<std::pair<QString, QString>> rows;
        for (const TitleBlockField &field : kTitleBlockFields)
            rows.emplace_back(QString::fromUtf8(field.caption), header.titleBlock.*field.text);
        rows.insert(rows.end(), {
            {QStringLiteral("Программа"), header.program},
            {QStringLiteral("Дата и время расчета"), header.madeAt.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))},
            {QStringLiteral("Сортамент"), steel ? QFileInfo(header.catalogPath).fileName() : QString()},
        });
        TableStart({});
        for (const auto &[label, value] : rows)
            if (!value.isEmpty())
                Row({{label}, {Escaped(value)}});
        TableEnd();
    }

    void Norms()
    {
        Heading(QStringLiteral("Нормативные документы"));
        QStringList items;
        if (steel)
            items << kSteelCode + QStringLiteral(" «Стальные конструкции»: расчетное сопротивление стали Ry, "
                                                 "коэффициент условий работы γc, проверка прочности при изгибе.");
        else
            items << kTimberCode + QStringLiteral(" «Деревянные конструкции»: прочность древесины при изгибе fm, "
                                                  "коэффициент kmod, проверка прочности при изгибе.");
        if (loads.givenLoads)
            items << kLoadsCode + QStringLiteral(" «Нагрузки и воздействия»: проверка прогиба от нормативной нагрузки, "
                                                 "предельный прогиб L/") + Prose(DeflectionDivisor())
                     + QStringLiteral(". Нагрузки заданы пользователем.");
        else
            items << kLoadsCode + QStringLiteral(" «Нагрузки и воздействия»: коэффициенты надежности по нагрузке γf, "
                                                 "коэффициент μ перехода к снеговой нагрузке на покрытие, увеличение "
                                                 "снеговой нагрузки в ") + Prose(kSnowIncrease) + QStringLiteral(" раза при уклонах от 20° до 30°, "
                                                 "проверка прогиба от нормативной нагрузки, предельный прогиб L/")
                     + Prose(DeflectionDivisor()) + QStringLiteral(".");
        List(items);
    }

    void Scheme()
    {
        Heading(QStringLiteral("Расчетная схема"));
        html += QStringLiteral("<p>") + scheme + QStringLiteral("</p>\n");
        Paragraph(QStringLiteral("Неразрезная балка на трех опорах с пролетами А и В по горизонтали, наклоненная "
                                 "под углом α, в масштабе расчета; опоры пронумерованы, как на эпюрах: опора 1 у "
                                 "карниза — неподвижная; нагрузка q — на метр горизонтальной проекции."));
    }

    void Assumptions()
    {
        Heading(QStringLiteral("Расчетные предпосылки"));
        QStringList items;
        items << QStringLiteral("Единицы силы — килограмм-сила: «кг» в записке означает кгс (1 кгс принят равным "
                                "10 Н), «кг/м» — кгс на метр, «кг/м²» — кгс на квадратный метр, «кг·м» — кгс·м; "
                                "напряжения — в МПа.");
        items << QStringLiteral("Стропильная нога рассчитывается как неразрезная балка на трех опорах с пролетами "
                                "А и В по горизонтали; длины пролетов по скату lА = А / cos α, lВ = В / cos α.");
        if (loads.givenLoads)
            items << QStringLiteral("Нагрузки qн (нормативная) и qр (расчетная) заданы пользователем как вертикальные "
                                    "погонные нагрузки на метр горизонтальной проекции и приняты как есть: "
                                    "собственный вес стропильной ноги к ним не добавляется, коэффициенты γf и μ "
                                    "не применяются. Заданная нагрузка должна включать все, что несет стропильная "
                                    "нога, в том числе ее собственный вес.");
        else
            items << QStringLiteral("Действуют собственный вес стропильной ноги, вес обрешетки, вес покрытия и "
                                    "снеговая нагрузка, равномерно распределенные по обоим пролетам. Вес стропильной "
                                    "ноги, обрешетки и покрытия, отнесенный к длине ската, приводится к метру "
                                    "горизонтальной проекции делением на cos α; снеговая нагрузка задана на "
                                    "горизонтальную проекцию. Снеговая нагрузка S — нормативная, ее коэффициент "
                                    "надежности γf задан пользователем. Коэффициенты надежности постоянных нагрузок "
                                    "приняты в программе: ") + Prose(DeadLoadFactorsOf(RafterKind::Steel, RafterKind::Steel).rafter)
                     + QStringLiteral(" для собственного веса стальных элементов, ")
                     + Prose(DeadLoadFactorsOf(RafterKind::Wood, RafterKind::Wood).rafter)
                     + QStringLiteral(" для деревянных элементов и для покрытия; если "
                                    "слои покрытия требуют большего коэффициента, задайте нагрузки явно.");
        items << QStringLiteral("Не учитываются: ветровая нагрузка, сосредоточенные (в том числе монтажные) нагрузки, "
                                "загружение снегом одного пролета, продольная сила в проверке сечения (она "
                                "определяется вместе с опорными реакциями, но в проверку прочности и устойчивости не "
                                "входит), смятие и узлы на опорах, устойчивость плоской формы "
                                "изгиба. Срез у опор и местная устойчивость пояса и стенки проверены отдельно "
                                "(раздел «Дополнительные проверки»). Коэффициент надежности по ответственности γn не применяется (принят равным 1).")
              << QStringLiteral("Опоры: нижняя опора 1 (у карниза) — шарнирно-неподвижная, она воспринимает всю "
                                "составляющую нагрузки вдоль ската qр∥ = qр·cos α·sin α; средняя опора 2 и верхняя "
                                "опора 3 — шарнирно-подвижные, их реакции направлены поперек стропильной ноги. "
                                "Пролет нулевой длины дает однопролетную балку: опора при нем совпадает со средней и "
                                "нагрузки не воспринимает; при нулевом пролете А неподвижна опора 2. Реакции — силы, "
                                "действующие на стропильную ногу со стороны опор (на опору действуют те же силы "
                                "обратного направления), от расчетной нагрузки на обоих пролетах; вертикальная "
                                "составляющая V положительна вверх, горизонтальная H — в сторону конька. "
                                "Отрицательная реакция поперек стропильной ноги — отрыв: опору нужно закрепить от "
                                "отрыва.")
              << QStringLiteral("Нагрузка поперек оси стропильной ноги на метр ее длины: q⊥ = q·cos²α (один cos α — "
                                "переход от горизонтальной проекции к длине ската, другой — составляющая, "
                                "перпендикулярная оси).")
              << QStringLiteral("Прочность проверяется по изгибающему моменту над средней опорой M = (lА³ + lВ³)·qр⊥ / "
                                "(8·(lА + lВ)), наибольшему по абсолютной величине в двухпролетной балке при "
                                "равномерной нагрузке обоих пролетов.")
              << QStringLiteral("Прогиб определяется по формуле однопролетной свободно опертой балки 5·qн⊥·L⁴ / "
                                "(384·E·I) для большего из пролетов по скату L от нормативной нагрузки. Неразрезность "
                                "над средней опорой уменьшает прогибы пролетов, поэтому такая оценка идет в запас: "
                                "она в ") + N("1,8") + QStringLiteral("–") + N("2,4")
                     + QStringLiteral(" раза (в зависимости от отношения пролетов) больше наибольшего прогиба "
                                      "двухпролетной балки.")
              << QStringLiteral("Предельный прогиб принят равным L/") + Prose(DeflectionDivisor())
                     + QStringLiteral(" при пролете любой длины.");
        if (steel)
            items << QStringLiteral("Расчетное сопротивление стали R = γc·Ry с коэффициентом условий работы γc = ")
                     + Prose(kSteelWorkingConditions)
                     + QStringLiteral(". Момент сопротивления Wx и момент инерции Ix приняты по сортаменту без учета "
                                      "ослаблений сечения. Модуль упругости стали E = ")
                     + Prose(kSteelModulusMpa) + QStringLiteral(" МПа (") + Prose(10.0 * kSteelModulusMpa)
                     + QStringLiteral(" кг/см²); в расчете прогиба жесткость E·I умножается на ")
                     + Prose(kStiffnessReduction) + QStringLiteral(", что идет в запас.");
        else
            items << QStringLiteral("Коэффициент условий работы kmod = ") + Prose(double(kTimberServiceFactor))
                     + QStringLiteral("; все прочие коэффициенты, влияющие на расчетное сопротивление изгибу, приняты "
                                      "равными 1: fmd = kmod·fm. Модуль упругости древесины E = ")
                     + Prose(kTimberModulusMpa) + QStringLiteral(" МПа (") + Prose(10.0 * kTimberModulusMpa)
                     + QStringLiteral(" кг/см²); в расчете прогиба жесткость E·I умножается на kmod = ")
                     + Prose(kStiffnessReduction) + QStringLiteral(".");
        if (UsesTimberDensity())
            items << QStringLiteral("Объемный вес древесины ") + Prose(kTimberDensity) + QStringLiteral(" кг/м³.");
        items << QStringLiteral("Сила выражена в килограммах (кг); при переходе к мегапаскалям 1 кг = 10 Н.");
        List(items);
    }

    // The window's caption, or the norm's name where the window's is not a designer's word.
    static QString CaptionOf(const TextInput &input)
    {
        if (input.text == &FormState::snowFactor)
            return QStringLiteral("Коэффициент надежности по снеговой нагрузке γf (в окне — «") + QString::fromUtf8(input.label)
                + QStringLiteral("»)");
        return QString::fromUtf8(input.label);
    }

    void Inputs()
    {
        const FormState &form = run.form;
        Heading(QStringLiteral("Исходные данные"));
        Paragraph(QStringLiteral("Значения, прочитанные расчетом, в том виде, в каком они введены:"));
        TableStart({QStringLiteral("Величина"), QStringLiteral("Значение"), QStringLiteral("Единица")});
        Row({{QStringLiteral("Стропила")},
             {form.woodenRafter ? QStringLiteral("Деревянные") : QStringLiteral("Металлические")},
             {}});
        Row({{QStringLiteral("Считать по заданным нагрузкам")},
             {form.givenLoads ? QStringLiteral("да") : QStringLiteral("нет")},
             {}});
        if (!form.givenLoads)
            Row({{QStringLiteral("Обрешетка")},
                 {form.woodenLathing ? QStringLiteral("Деревянная") : QStringLiteral("Металлическая")},
                 {}});
        for (const TextInput &input : kTextInputs)
            if (IsNeeded(input, form))
                Row({{CaptionOf(input)}, {Escaped(form.*input.text), true}, {UnitOf(input), true}});
        if (form.woodenRafter) {
            Row({{QStringLiteral("Сорт древесины")}, {Escaped(form.woodGrade), true}, {}});
        } else {
            Row({{QStringLiteral("Профиль стропильной ноги")}, {Escaped(form.rafterType)}, {}});
            Row({{QStringLiteral("Марка профиля стропильной ноги")}, {Escaped(form.rafterMark), true}, {}});
            Row({{QStringLiteral("Сталь")}, {SteelGrade(), true}, {}});
        }
        if (run.lathMass) {
            Row({{QStringLiteral("Профиль обрешетки")}, {Escaped(form.lathType)}, {}});
            Row({{QStringLiteral("Марка профиля обрешетки")}, {Escaped(form.lathMark), true}, {}});
        }
        TableEnd();
    }

    void SteelSection()
    {
        const ProfileRecord &profile = *run.rafterProfile;
        const SteelResistance &resistance = *run.steel;
        Heading(QStringLiteral("Профили и сталь"));
        Paragraph(QStringLiteral("Характеристики профилей по сортаменту, в том виде, в каком они записаны в нем:"));
        TableStart({QStringLiteral("Элемент"), QStringLiteral("Тип"), QStringLiteral("Марка"), QStringLiteral("Ts, см"),
                    QStringLiteral("Tf, см"), QStringLiteral("Ix, см⁴"), QStringLiteral("Wx, см³"),
                    QStringLiteral("P, кг/м")});
        ts = figures.Given(profile.ts);
        tf = figures.Given(profile.tf);
        ix = figures.Given(profile.ix);
        wx = figures.Given(profile.wx);
        rafterMass = figures.Given(profile.p);
        Row({{QStringLiteral("Стропильная нога")}, {Escaped(profile.type)}, {Escaped(profile.marka), true},
             {F(ts), true}, {F(tf), true}, {F(ix), true}, {F(wx), true}, {F(rafterMass), true}});
        if (run.lathMass) {
            lathMass = figures.Given(*run.lathMass);
            const Cell none{QStringLiteral("—")};
            Row({{QStringLiteral("Обрешетка")}, {Escaped(in.lathProfileType)}, {Escaped(in.lathProfileMark), true},
                 none, none, none, none, {F(*lathMass), true}});
        }
        TableEnd();

        const FigureId thickness = figures.Stored(resistance.thicknessMm, 1);
        Formula(QStringLiteral("Толщина проката, наибольшая из толщин стенки и полки"),
                QStringLiteral("t = max(10·Ts; 10·Tf)"),
                NoteExpr::Max(NoteExpr(Constant(10)) * ts, NoteExpr(Constant(10)) * tf), thickness, QStringLiteral("мм"));
        ry = figures.Given(resistance.ry);
        const QString what = QStringLiteral("Расчетное сопротивление стали ") + SteelGrade()
            + QStringLiteral(" по пределу текучести (") + kSteelCode + QStringLiteral(")");
        if (resistance.range) {
            const ThicknessRange &range = *resistance.range;
            QString bounds = F(figures.Given(range.from)) + (range.fromIncluded ? QStringLiteral(" ≤ t") : QStringLiteral(" &lt; t"));
            if (std::isfinite(range.to))
                bounds += (range.toIncluded ? QStringLiteral(" ≤ ") : QStringLiteral(" &lt; ")) + F(figures.Given(range.to));
            Step(what, QStringLiteral("Ry = ") + F(ry) + QStringLiteral("&nbsp;МПа при ") + bounds + QStringLiteral("&nbsp;мм"));
        } else {
            Step(what, QStringLiteral("<b>для t = ") + F(thickness)
                           + QStringLiteral("&nbsp;мм не определено; для приблизительного расчета принято Ry = ")
                           + F(ry) + QStringLiteral("&nbsp;МПа</b>"));
        }
    }

    void TimberSection()
    {
        const TimberStrength &timber = *run.timber;
        Heading(QStringLiteral("Сечение и древесина"));
        static const char *const kClassNames[] = {
            "широкое (b &gt; 130 мм, 130 ≤ h ≤ 500 мм)",
            "среднее (110 ≤ b ≤ 130 мм, 110 ≤ h ≤ 500 мм)",
            "прочее (не широкое и не среднее)",
        };
        Step(QStringLiteral("Сечение b × h = ") + QString::number(in.woodWidthMm) + QStringLiteral(" × ")
                 + QString::number(in.woodHeightMm) + QStringLiteral("&nbsp;мм, сорт ") + Escaped(in.woodGrade),
             QStringLiteral("класс сечения: ") + QString::fromUtf8(kClassNames[static_cast<int>(timber.sizeClass)]));
        fm = figures.Given(timber.fm);
        Step(QStringLiteral("Расчетное сопротивление древесины изгибу для сорта и класса сечения (") + kTimberCode
                 + QStringLiteral(")"),
             QStringLiteral("fm = ") + F(fm) + QStringLiteral("&nbsp;МПа"));
    }

    void Loads()
    {
        Heading(QStringLiteral("Нагрузки"));
        slope = figures.Given(in.slopeDeg);
        cos = figures.Stored(loads.cosSlope, 4);
        pi = Constant(kPi);
        Formula(QStringLiteral("Косинус угла наклона (угол в радианах при π = ") + F(pi) + QStringLiteral(")"),
                QStringLiteral("cos α = cos(π·α / 180)"), NoteExpr::Cos(NoteExpr(pi) * slope / Constant(180)), cos, {});
        if (loads.givenLoads) {
            qNorm = figures.Given(in.qNormGiven);
            qDesign = figures.Given(in.qDesignGiven);
            Paragraph(QStringLiteral("Нагрузки заданы на метр горизонтальной проекции: нормативная qн = ") + F(qNorm)
                      + QStringLiteral("&nbsp;кг/м, расчетная qр = ") + F(qDesign) + QStringLiteral("&nbsp;кг/м."));
            return;
        }
        const QString loadsCode = QStringLiteral(" (") + kLoadsCode + QStringLiteral(")");
        FigureId mu;
        const QString muWhat = QStringLiteral("Коэффициент перехода к снеговой нагрузке на покрытие") + loadsCode;
        if (loads.snowCoefficient == 1 || loads.snowCoefficient == 0) {
            mu = figures.Given(loads.snowCoefficient);
            Step(muWhat, QStringLiteral("μ = ") + F(mu) + QStringLiteral(", так как α = ") + Escaped(run.form.slope)
                             + (loads.snowCoefficient == 1 ? QStringLiteral("° ≤ 25°") : QStringLiteral("° ≥ 60°")));
        } else {
            mu = figures.Stored(loads.snowCoefficient, 4);
            Formula(muWhat, QStringLiteral("μ = 1 − (α − 25) / 35"),
                    Constant(1) - (NoteExpr(slope) - Constant(kFullSnowLimitDeg))
                        / Constant(kNoSnowLimitDeg - kFullSnowLimitDeg),
                    mu, {});
        }
        const FigureId snowInput = figures.Given(in.snowLoad);
        FigureId snow = snowInput;
        if (loads.snowAreaLoad != in.snowLoad) {
            snow = figures.Stored(loads.snowAreaLoad, 2);
            Formula(QStringLiteral("Снеговая нагрузка, увеличенная в ") + Prose(kSnowIncrease)
                        + QStringLiteral(" раза для уклонов от 20° до 30°: схема 2 приложения 3 ") + kLoadsCode
                        + QStringLiteral(", двускатное покрытие, вариант с ") + Prose(kSnowIncrease)
                        + QStringLiteral("·μ на одном скате"),
                    QStringLiteral("s = ") + Prose(kSnowIncrease) + QStringLiteral("·S"),
                    NoteExpr(Constant(kSnowIncrease)) * snowInput, snow, QStringLiteral("кг/м²"));
        } else {
            Step(QStringLiteral("Снеговая нагрузка (без увеличения: уклон вне 20°–30°)"),
                 QStringLiteral("s = S = ") + F(snow) + QStringLiteral("&nbsp;кг/м²"));
        }

        const FigureId step = figures.Given(in.rafterStep);
        const FigureId density = Constant(kTimberDensity);
        const auto component = [&](float value, const QString &what, const QString &symbolic, const NoteExpr &operation) {
            const FigureId norm = figures.Stored(value, 2);
            Formula(what, symbolic, operation, norm, QStringLiteral("кг/м"));
            return norm;
        };
        const FigureId rafterNorm =
            steel ? component(loads.rafterWeight, QStringLiteral("Собственный вес стропильной ноги"),
                              QStringLiteral("gс = P / cos α"), NoteExpr(rafterMass) / cos)
                  : component(loads.rafterWeight, QStringLiteral("Собственный вес стропильной ноги"),
                              QStringLiteral("gс = b·h·600 / cos α"),
                              NoteExpr(figures.Given(in.woodWidth)) * figures.Given(in.woodHeight) * density / cos);
        const FigureId lathStep = figures.Given(in.lathStep);
        const FigureId lathNorm =
            lathMass ? component(loads.lathWeight, QStringLiteral("Вес обрешетки"),
                                 QStringLiteral("gо = Pо·шаг стропил / (шаг обрешетки·cos α)"),
                                 NoteExpr(*lathMass) * step / (NoteExpr(lathStep) * cos))
                     : component(loads.lathWeight, QStringLiteral("Вес обрешетки"),
                                 QStringLiteral("gо = bо·hо·600·шаг стропил / шаг обрешетки / cos α"),
                                 NoteExpr(figures.Given(in.lathWidth)) * figures.Given(in.lathHeight) * density * step
                                     / lathStep / cos);
        const FigureId coverNorm = component(loads.coverLoad, QStringLiteral("Вес покрытия"),
                                             QStringLiteral("gп = g·шаг стропил / cos α"),
                                             NoteExpr(figures.Given(in.coverWeight)) * step / cos);
        const FigureId snowNorm = component(loads.snowLineLoad, QStringLiteral("Снеговая нагрузка на стропильную ногу"),
                                            QStringLiteral("sс = s·μ·шаг стропил"), NoteExpr(snow) * mu * step);

        const DeadLoadFactors factors = DeadLoadFactorsOf(in.rafterKind, in.lathKind);
        struct Component {
            QString name;
            FigureId norm;
            FigureId factor;
            float design;
        };
        const Component components[] = {
            {QStringLiteral("Собственный вес стропильной ноги gс"), rafterNorm, Constant(factors.rafter),
             loads.rafterWeightDesign},
            {QStringLiteral("Обрешетка gо"), lathNorm, Constant(factors.lath), loads.lathWeightDesign},
            {QStringLiteral("Покрытие gп"), coverNorm, Constant(factors.cover), loads.coverLoadDesign},
            {QStringLiteral("Снег sс"), snowNorm, figures.Given(in.snowFactor), loads.snowLineLoadDesign},
        };
        qNorm = figures.Stored(loads.qNorm, 2);
        qDesign = figures.Stored(loads.qDesign, 2);
        Paragraph(QStringLiteral("Сбор нагрузок, кг на метр горизонтальной проекции; γf постоянных нагрузок приняты "
                                 "в программе, снеговой — заданный:"));
        TableStart({QStringLiteral("Нагрузка"), QStringLiteral("Нормативная, кг/м"), QStringLiteral("γf"),
                    QStringLiteral("Расчетная, кг/м")});
        std::vector<FigureId> designs;
        for (const Component &c : components) {
            const FigureId design = figures.Stored(c.design, 2);
            figures.Equation(NoteExpr(c.norm) * c.factor, design);
            designs.push_back(design);
            Row({{c.name}, {F(c.norm), true}, {F(c.factor), true},
                 {Equation({}, NoteExpr(c.norm) * c.factor, design, {}), true}});
        }
        Row({{QStringLiteral("<b>Итого</b>")}, {QStringLiteral("<b>qн = ") + F(qNorm) + QStringLiteral("</b>"), true},
             {},
             {QStringLiteral("<b>qр = ") + F(qDesign) + QStringLiteral("</b>"), true}});
        TableEnd();
        Formula(QStringLiteral("Полная нормативная нагрузка"), QStringLiteral("qн = gс + gо + gп + sс"),
                NoteExpr(rafterNorm) + lathNorm + coverNorm + snowNorm, qNorm, QStringLiteral("кг/м"));
        Formula(QStringLiteral("Полная расчетная нагрузка"), QStringLiteral("qр"),
                NoteExpr(designs[0]) + designs[1] + designs[2] + designs[3], qDesign, QStringLiteral("кг/м"));
    }

    void Statics()
    {
        Heading(QStringLiteral("Статический расчет"));
        lengthA = figures.Stored(statics.lengthA, 3);
        lengthB = figures.Stored(statics.lengthB, 3);
        Formula(QStringLiteral("Длина пролета А по скату"), QStringLiteral("lА = А / cos α"),
                NoteExpr(figures.Given(in.spanA)) / cos, lengthA, QStringLiteral("м"));
        Formula(QStringLiteral("Длина пролета В по скату"), QStringLiteral("lВ = В / cos α"),
                NoteExpr(figures.Given(in.spanB)) / cos, lengthB, QStringLiteral("м"));
        qPerpNorm = figures.Stored(statics.qPerpNorm, 2);
        qPerpDesign = figures.Stored(statics.qPerpDesign, 2);
        Formula(QStringLiteral("Нормативная нагрузка поперек стропильной ноги"), QStringLiteral("qн⊥ = qн·cos²α"),
                NoteExpr(qNorm) * NoteExpr(cos).Power(2), qPerpNorm, QStringLiteral("кг/м"));
        Formula(QStringLiteral("Расчетная нагрузка поперек стропильной ноги"), QStringLiteral("qр⊥ = qр·cos²α"),
                NoteExpr(qDesign) * NoteExpr(cos).Power(2), qPerpDesign, QStringLiteral("кг/м"));
        moment = figures.Reported(check.moment, 1);
        Formula(QStringLiteral("Изгибающий момент на средней опоре"), QStringLiteral("M = (lА³ + lВ³)·qр⊥ / (8·(lА + lВ))"),
                (NoteExpr(lengthA).Power(3) + NoteExpr(lengthB).Power(3)) * qPerpDesign
                    / (NoteExpr(Constant(8)) * (NoteExpr(lengthA) + lengthB)),
                moment, QStringLiteral("кг·м"));
        span = figures.Stored(check.deflectionSpan, 1);
        Formula(QStringLiteral("Пролет для проверки прогиба, больший из пролетов по скату"),
                QStringLiteral("L = 100·max(lА; lВ)"), NoteExpr(Constant(100)) * NoteExpr::Max(lengthA, lengthB), span,
                QStringLiteral("см"));
    }

    // The reactions of the supports under the stated support model, their
    // components and the axial force, each as the calculation forms it.
    void Reactions()
    {
        Heading(QStringLiteral("Опорные реакции и продольная сила"));
        const std::size_t fixed = beam.fixedSupport;
        const bool continuous = statics.lengthA > 0 && statics.lengthB > 0;
        // The statics' values again, as this section's own operands: the digits the
        // reactions need do not crowd the sections before it.
        const FigureId lengthA = figures.Stored(statics.lengthA, 3);
        const FigureId lengthB = figures.Stored(statics.lengthB, 3);
        const FigureId qPerpDesign = figures.Stored(statics.qPerpDesign, 2);
        const FigureId moment = figures.Stored(statics.supportMoment, 1);
        const FigureId qDesign = figures.Stored(loads.qDesign, 2);
        const FigureId cos = figures.Stored(statics.cosSlope, 4);
        Paragraph(QStringLiteral("Величины статического расчета с точностью, нужной для реакций: lА = ") + F(lengthA)
                  + QStringLiteral("&nbsp;м, lВ = ") + F(lengthB) + QStringLiteral("&nbsp;м, qр⊥ = ") + F(qPerpDesign)
                  + (continuous ? QStringLiteral("&nbsp;кг/м, M = ") + F(moment) + QStringLiteral("&nbsp;кг·м")
                                : QStringLiteral("&nbsp;кг/м"))
                  + QStringLiteral(", qр = ") + F(qDesign) + QStringLiteral("&nbsp;кг/м, cos α = ") + F(cos)
                  + QStringLiteral("."));
        std::array<std::optional<FigureId>, 3> across;
        const auto reaction = [&](std::size_t i, const QString &symbolic, const NoteExpr &operation) {
            across[i] = figures.Stored(beam.reactions[i].perpendicular, 1);
            Formula(QStringLiteral("Реакция опоры %1 поперек стропильной ноги").arg(i + 1), symbolic, operation,
                    *across[i], QStringLiteral("кг"));
        };
        const NoteExpr two = Constant(2);
        if (continuous) {
            reaction(0, QStringLiteral("R1 = qр⊥·lА/2 − M/lА"),
                     NoteExpr(qPerpDesign) * lengthA / two - NoteExpr(moment) / lengthA);
            reaction(1, QStringLiteral("R2 = qр⊥·(lА + lВ)/2 + M/lА + M/lВ"),
                     NoteExpr(qPerpDesign) * (NoteExpr(lengthA) + lengthB) / two + NoteExpr(moment) / lengthA
                         + NoteExpr(moment) / lengthB);
            reaction(2, QStringLiteral("R3 = qр⊥·lВ/2 − M/lВ"),
                     NoteExpr(qPerpDesign) * lengthB / two - NoteExpr(moment) / lengthB);
        } else {
            const bool upper = statics.lengthA > 0; // the span that is left
            const std::size_t end = upper ? 0 : 2;
            const std::size_t idle = upper ? 2 : 0;
            Paragraph(QStringLiteral("Пролет %1 равен нулю: стропильная нога — однопролетная балка пролетом %2, "
                                     "опора %3 совпадает с опорой 2 и нагрузки не воспринимает, момент над опорой 2 "
                                     "равен нулю.")
                          .arg(upper ? QStringLiteral("В") : QStringLiteral("А"),
                               upper ? QStringLiteral("lА") : QStringLiteral("lВ"))
                          .arg(idle + 1));
            const FigureId length = upper ? lengthA : lengthB;
            const QString half = upper ? QStringLiteral(" = qр⊥·lА/2") : QStringLiteral(" = qр⊥·lВ/2");
            for (const std::size_t i : {std::min<std::size_t>(end, 1), std::max<std::size_t>(end, 1)})
                reaction(i, QStringLiteral("R%1").arg(i + 1) + half, NoteExpr(qPerpDesign) * length / two);
        }

        const FigureId sin = figures.Stored(statics.sinSlope, 4);
        Formula(QStringLiteral("Синус угла наклона"), QStringLiteral("sin α = sin(π·α / 180)"),
                NoteExpr::Sin(NoteExpr(pi) * slope / Constant(180)), sin, {});
        const FigureId qAlong = figures.Stored(statics.qAlongDesign, 2);
        Formula(QStringLiteral("Расчетная нагрузка вдоль ската на метр стропильной ноги"),
                QStringLiteral("qр∥ = qр·cos α·sin α"), NoteExpr(qDesign) * cos * sin, qAlong, QStringLiteral("кг/м"));
        const FigureId along = figures.Stored(beam.reactions[fixed].alongSlope, 1);
        const QString t = QStringLiteral("T%1").arg(fixed + 1);
        Formula(QStringLiteral("Реакция неподвижной опоры %1 вдоль ската").arg(fixed + 1),
                t + QStringLiteral(" = qр∥·(lА + lВ)"), NoteExpr(qAlong) * (NoteExpr(lengthA) + lengthB), along,
                QStringLiteral("кг"));

        struct Components {
            FigureId vertical, horizontal;
        };
        std::array<std::optional<Components>, 3> components;
        for (std::size_t i = 0; i < 3; ++i) {
            if (!across[i])
                continue;
            const SupportReaction &r = beam.reactions[i];
            const QString n = QString::number(i + 1);
            const Components c{figures.Stored(r.vertical, 1), figures.Stored(r.horizontal, 1)};
            if (i == fixed) {
                Formula(QStringLiteral("Вертикальная составляющая реакции опоры ") + n,
                        QStringLiteral("V") + n + QStringLiteral(" = R") + n + QStringLiteral("·cos α + ") + t
                            + QStringLiteral("·sin α"),
                        NoteExpr(*across[i]) * cos + NoteExpr(along) * sin, c.vertical, QStringLiteral("кг"));
                Formula(QStringLiteral("Горизонтальная составляющая реакции опоры ") + n,
                        QStringLiteral("H") + n + QStringLiteral(" = ") + t + QStringLiteral("·cos α − R") + n
                            + QStringLiteral("·sin α"),
                        NoteExpr(along) * cos - NoteExpr(*across[i]) * sin, c.horizontal, QStringLiteral("кг"));
            } else {
                Formula(QStringLiteral("Вертикальная составляющая реакции опоры ") + n,
                        QStringLiteral("V") + n + QStringLiteral(" = R") + n + QStringLiteral("·cos α"),
                        NoteExpr(*across[i]) * cos, c.vertical, QStringLiteral("кг"));
                Formula(QStringLiteral("Горизонтальная составляющая реакции опоры ") + n,
                        QStringLiteral("H") + n + QStringLiteral(" = −R") + n + QStringLiteral("·sin α"),
                        NoteExpr::Negate(NoteExpr(*across[i]) * sin), c.horizontal, QStringLiteral("кг"));
            }
            components[i] = c;
        }

        Paragraph(QStringLiteral("Реакции опор, кг: силы, действующие на стропильную ногу; R — поперек нее, T — "
                                 "вдоль ската у неподвижной опоры %1, V — вертикальная составляющая (вверх), H — "
                                 "горизонтальная (в сторону конька):").arg(fixed + 1));
        TableStart({QStringLiteral("Опора"), QStringLiteral("R поперек"), QStringLiteral("T вдоль ската"),
                    QStringLiteral("V"), QStringLiteral("H"), QStringLiteral("Опирание")});
        const Cell zero{QStringLiteral("0"), true};
        const Cell none{QStringLiteral("—")}; // a roller takes nothing along the slope
        for (std::size_t i = 0; i < 3; ++i) {
            const Cell name{QString::number(i + 1)};
            if (!across[i]) {
                Row({name, zero, none, zero, zero, {QStringLiteral("совпадает с опорой 2")}});
                continue;
            }
            const bool lifts = beam.reactions[i].perpendicular < 0;
            Row({name, {F(*across[i]), true}, i == fixed ? Cell{F(along), true} : none,
                 {F(components[i]->vertical), true}, {F(components[i]->horizontal), true},
                 {lifts ? Coloured(QStringLiteral("отрыв"), false) : QStringLiteral("прижатие")}});
        }
        TableEnd();
        for (std::size_t i = 0; i < 3; ++i)
            if (across[i] && beam.reactions[i].perpendicular < 0)
                Paragraph(Coloured(QStringLiteral("Отрыв на опоре %1: R%1 = ").arg(i + 1) + F(*across[i])
                                       + QStringLiteral("&nbsp;кг &lt; 0 — стропильная нога отрывается от опоры, "
                                                        "опору нужно закрепить от отрыва. Загружение снегом одного "
                                                        "пролета может увеличить отрыв."),
                                   false));

        const FigureId axialLower = figures.Stored(beam.axialForce[0], 1);
        Formula(QStringLiteral("Продольная сила у нижней опоры 1, наибольшее сжатие"),
                QStringLiteral("N1 = −qр∥·(lА + lВ)"), NoteExpr::Negate(NoteExpr(qAlong) * (NoteExpr(lengthA) + lengthB)),
                axialLower, QStringLiteral("кг"));
        const FigureId axialMiddle = figures.Stored(beam.axialForce[1], 1);
        Formula(QStringLiteral("Продольная сила у опоры 2"), QStringLiteral("N2 = −qр∥·lВ"),
                NoteExpr::Negate(NoteExpr(qAlong) * lengthB), axialMiddle, QStringLiteral("кг"));
        Paragraph(QStringLiteral("У верхней опоры 3 продольная сила N3 = 0; между опорами она меняется линейно "
                                 "(эпюра N). Знак минус — сжатие."));
    }

    void SectionCheckSteps()
    {
        Heading(QStringLiteral("Проверка сечения"));
        FigureId w;
        FigureId inertia;
        if (steel) {
            w = wx;
            inertia = ix;
            Step(QStringLiteral("Момент сопротивления сечения, по сортаменту"),
                 QStringLiteral("W = Wx = ") + F(w) + QStringLiteral("&nbsp;см³"));
            Step(QStringLiteral("Момент инерции сечения, по сортаменту"),
                 QStringLiteral("I = Ix = ") + F(inertia) + QStringLiteral("&nbsp;см⁴"));
        } else {
            const FigureId b = figures.Given(static_cast<float>(in.woodWidthMm));
            const FigureId h = figures.Given(static_cast<float>(in.woodHeightMm));
            w = figures.Reported(check.sectionModulus, 1);
            inertia = figures.Reported(check.inertia, 1);
            Formula(QStringLiteral("Момент сопротивления сечения, b и h в мм, [ ] — целая часть"),
                    QStringLiteral("W = [b·h²/6] / 1000"),
                    NoteExpr::IntegerPart(NoteExpr(b) * NoteExpr(h).Power(2) / Constant(6)) / Constant(1000), w,
                    QStringLiteral("см³"));
            Formula(QStringLiteral("Момент инерции сечения"), QStringLiteral("I = b·h³/12 / 10000"),
                    NoteExpr(b) * NoteExpr(h).Power(3) / Constant(12) / Constant(10000), inertia, QStringLiteral("см⁴"));
        }
        const FigureId stress = figures.Stored(check.stress, 2);
        Formula(QStringLiteral("Напряжение при изгибе (M в кг·м, W в см³)"), QStringLiteral("σ = 10·M / W"),
                NoteExpr(Constant(10)) * moment / w, stress, QStringLiteral("МПа"));
        const FigureId resistance = figures.Reported(check.resistance, 1);
        const QString r = steel ? QStringLiteral("R") : QStringLiteral("fmd");
        if (steel)
            Formula(QStringLiteral("Расчетное сопротивление стали с коэффициентом условий работы γc"),
                    QStringLiteral("R = γc·Ry"), NoteExpr(Constant(kSteelWorkingConditions)) * ry, resistance,
                    QStringLiteral("МПа"));
        else
            Formula(QStringLiteral("Расчетное сопротивление изгибу"), QStringLiteral("fmd = kmod·fm"),
                    NoteExpr(Constant(double(kTimberServiceFactor))) * fm, resistance, QStringLiteral("МПа"));
        Condition(QStringLiteral("Условие прочности (") + DesignCode() + QStringLiteral(")"), QStringLiteral("σ ≤ ") + r,
                  stress, resistance, check.strengthOk);
        strengthUse = Worked(QStringLiteral("Коэффициент использования по прочности"), QStringLiteral("σ / ") + r,
                             NoteExpr(stress) / resistance, kUseDigits, {});
        if (check.strengthOk)
            Worked(QStringLiteral("Запас прочности — насколько расчетное сопротивление превышает действующее "
                                  "напряжение, в процентах от напряжения (при коэффициенте использования σ / ")
                       + r + QStringLiteral(" = ") + F(strengthUse) + QStringLiteral(")"),
                   QStringLiteral("(") + r + QStringLiteral(" − σ) / σ·100"),
                   (NoteExpr(resistance) - stress) / stress * Constant(100), kMarginDigits, QStringLiteral("%"));
        Formula(QStringLiteral("Несущая способность"), QStringLiteral("Mu = ") + r + QStringLiteral("·W / 10"),
                NoteExpr(resistance) * w / Constant(10), figures.Reported(check.capacity, 1), QStringLiteral("кг·м"));

        const FigureId modulus = Constant(10.0 * (steel ? kSteelModulusMpa : kTimberModulusMpa)); // kg/cm²
        const FigureId deflection = figures.Reported(check.deflection, 2);
        Formula(QStringLiteral("Прогиб от нормативной нагрузки (qн⊥ в кг/м, L в см, E = ") + F(modulus)
                    + QStringLiteral("&nbsp;кг/см², I в см⁴)"),
                QStringLiteral("f = 5·") + N("0,01") + QStringLiteral("·qн⊥·L⁴ / (384·") + Prose(kStiffnessReduction)
                    + QStringLiteral("·E·I)"),
                NoteExpr(Constant(5)) * Constant(0.01) * qPerpNorm * NoteExpr(span).Power(4)
                    / (NoteExpr(Constant(384)) * Constant(kStiffnessReduction) * modulus * inertia),
                deflection, QStringLiteral("см"));
        const FigureId allowed = figures.Reported(check.allowedDeflection, 2);
        Formula(QStringLiteral("Предельный прогиб (") + kLoadsCode + QStringLiteral(")"),
                QStringLiteral("fu = L / ") + Prose(DeflectionDivisor()), NoteExpr(span) / Constant(DeflectionDivisor()),
                allowed, QStringLiteral("см"));
        Condition(QStringLiteral("Условие по прогибу"), QStringLiteral("f ≤ fu"), deflection, allowed, check.deflectionOk);
        deflectionUse = Worked(QStringLiteral("Коэффициент использования по прогибу"), QStringLiteral("f / fu"),
                               NoteExpr(deflection) / allowed, kUseDigits, {});
    }

    void Conclusion()
    {
        Heading(QStringLiteral("Вывод"));
        QString subject;
        if (steel)
            subject = QStringLiteral("Стропильная нога из профиля ") + Escaped(in.rafterProfileType) + QStringLiteral(" ")
                + Escaped(in.rafterProfileMark) + QStringLiteral(", сталь ") + SteelGrade();
        else
            subject = QStringLiteral("Деревянная стропильная нога сечением ") + QString::number(in.woodWidthMm)
                + QStringLiteral(" × ") + QString::number(in.woodHeightMm) + QStringLiteral("&nbsp;мм, сорт ")
                + Escaped(in.woodGrade);
        Paragraph(subject + QStringLiteral(", при пролетах А = ") + Escaped(run.form.spanA) + QStringLiteral("&nbsp;мм и В = ")
                  + Escaped(run.form.spanB) + QStringLiteral("&nbsp;мм и уклоне ") + Escaped(run.form.slope) + QStringLiteral("°:"));
        const QString r = steel ? QStringLiteral("R") : QStringLiteral("fmd");
        Paragraph(Coloured(check.strengthOk ? QStringLiteral("Прочность обеспечена.") : QStringLiteral("Прочность не обеспечена."),
                           check.strengthOk)
                  + QStringLiteral(" Коэффициент использования σ / ") + r + QStringLiteral(" = ") + F(strengthUse)
                  + QStringLiteral("."));
        Paragraph(Coloured(check.deflectionOk ? QStringLiteral("По прогибам сечение проходит.")
                                              : QStringLiteral("По прогибам сечение не проходит."),
                           check.deflectionOk)
                  + QStringLiteral(" Коэффициент использования f / fu = ") + F(deflectionUse) + QStringLiteral("."));
        QString verdict;
        if (check.strengthOk && check.deflectionOk)
            verdict = QStringLiteral("Сечение удовлетворяет проверкам прочности при изгибе и прогиба, выполненным в "
                                     "настоящей записке, при принятых расчетных предпосылках.");
        else
            verdict = QStringLiteral("Сечение не удовлетворяет проверке ")
                + (!check.strengthOk && !check.deflectionOk ? QStringLiteral("прочности при изгибе и прогиба")
                   : !check.strengthOk                      ? QStringLiteral("прочности при изгибе")
                                                            : QStringLiteral("прогиба"))
                + QStringLiteral(": требуется увеличить сечение или изменить исходные данные.");
        Paragraph(check.strengthOk && check.deflectionOk ? verdict : Coloured(verdict, false));
        // What the further checks found, and never a pass for checks that were not made.
        QStringList made;
        if (further.shear)
            made << QStringLiteral("срез");
        if (!further.localStability.empty())
            made << QStringLiteral("местная устойчивость");
        const QString seeSection = QStringLiteral(" Что не проверено, перечислено в разделе «Дополнительные проверки».");
        if (made.isEmpty())
            Paragraph(QStringLiteral("<b>Срез и местная устойчивость не проверены.</b>") + seeSection);
        else if (further.MadeChecksPass())
            Paragraph(Coloured(QStringLiteral("Дополнительные проверки (") + made.join(QStringLiteral(", "))
                                   + QStringLiteral(") выполнены."),
                               true)
                      + seeSection);
        else
            Paragraph(Coloured(QStringLiteral("Дополнительные проверки (") + made.join(QStringLiteral(", "))
                                   + QStringLiteral(") не выполнены: сечение применять нельзя."),
                               false)
                      + seeSection);
        QStringList lifting;
        for (std::size_t i = 0; i < beam.reactions.size(); ++i)
            if (beam.reactions[i].perpendicular < 0)
                lifting << QString::number(i + 1);
        if (!lifting.isEmpty())
            Paragraph(Coloured(lifting.size() == 1
                                   ? QStringLiteral("Опора ") + lifting[0]
                                         + QStringLiteral(": отрыв — опору нужно закрепить от отрыва.")
                                   : QStringLiteral("Опоры ") + lifting.join(QStringLiteral(", "))
                                         + QStringLiteral(": отрыв — опоры нужно закрепить от отрыва."),
                               false));
        if (steel && !run.steel->range)
            Paragraph(QStringLiteral("<b>Расчетное сопротивление Ry = ") + F(ry)
                      + QStringLiteral("&nbsp;МПа принято приблизительно: для стали ") + SteelGrade()
                      + QStringLiteral(" при этой толщине проката программа его не определяет. Вывод о прочности "
                                       "ориентировочный: уточните Ry по ")
                      + kSteelCode + QStringLiteral(" и повторите расчет.</b>"));
    }

    // The largest shear at a support, by the formula of the span that gives it.
    FigureId ShearAtSupport()
    {
        const FigureId a = figures.Stored(statics.lengthA, 3);
        const FigureId b = figures.Stored(statics.lengthB, 3);
        const FigureId q = figures.Stored(statics.qPerpDesign, 2);
        const FigureId result = figures.Stored(static_cast<float>(further.shear->shear), 1);
        const NoteExpr two = Constant(2);
        const auto span = [&](FigureId length, const QString &name) {
            if (statics.lengthA > 0 && statics.lengthB > 0) {
                const FigureId m = figures.Stored(statics.supportMoment, 1);
                Formula(QStringLiteral("Наибольшая поперечная сила — у средней опоры, в пролете ") + name,
                        QStringLiteral("Q = qр⊥·l%1/2 + M/l%1").arg(name), NoteExpr(q) * length / two + NoteExpr(m) / length,
                        result, QStringLiteral("кг"));
            } else {
                Formula(QStringLiteral("Наибольшая поперечная сила — у опоры однопролетной балки"),
                        QStringLiteral("Q = qр⊥·l%1/2").arg(name), NoteExpr(q) * length / two, result, QStringLiteral("кг"));
            }
        };
        const double qa = double(statics.qPerpDesign) * statics.lengthA / 2
            + (statics.lengthA > 0 && statics.lengthB > 0 ? double(statics.supportMoment) / statics.lengthA : 0);
        const double qb = double(statics.qPerpDesign) * statics.lengthB / 2
            + (statics.lengthA > 0 && statics.lengthB > 0 ? double(statics.supportMoment) / statics.lengthB : 0);
        if (qa >= qb)
            span(a, QStringLiteral("А"));
        else
            span(b, QStringLiteral("В"));
        return result;
    }

    void ShearSteps(const ShearCheck &shear)
    {
        const FigureId q = ShearAtSupport();
        const FigureId stress = figures.Stored(static_cast<long double>(shear.stress), 3);
        const FigureId resistance = figures.Stored(static_cast<long double>(shear.resistance), 2);
        const QString r = steel ? QStringLiteral("Rs·γc") : QStringLiteral("Rск,d");
        if (steel) {
            const ProfileRecord &profile = *run.rafterProfile;
            const FigureId s = figures.Given(profile.dimensions->firstMoment);
            const bool closed = shear.thickness > profile.ts;
            Step(QStringLiteral("Статический момент полусечения, по размерам сечения"),
                 QStringLiteral("S = ") + F(s) + QStringLiteral("&nbsp;см³"));
            const NoteExpr t = closed ? NoteExpr(Constant(2)) * ts : NoteExpr(ts);
            Formula(closed ? QStringLiteral("Касательное напряжение, две стенки t = 2·tw (10 — перевод кг/см² в МПа)")
                           : QStringLiteral("Касательное напряжение, t = tw (10 — перевод кг/см² в МПа)"),
                    QStringLiteral("τ = Q·S / (I·t) / 10"), NoteExpr(q) * s / (NoteExpr(ix) * t) / Constant(10), stress,
                    QStringLiteral("МПа"));
            Formula(QStringLiteral("Расчетное сопротивление срезу, Rs = ") + Prose(kSteelShearToYield)
                        + QStringLiteral("·Ry (") + kSteelCode + QStringLiteral(")"),
                    QStringLiteral("Rs·γc = ") + Prose(kSteelShearToYield) + QStringLiteral("·Ry·γc"),
                    NoteExpr(Constant(kSteelShearToYield)) * ry * Constant(kSteelWorkingConditions), resistance,
                    QStringLiteral("МПа"));
        } else {
            const FigureId b = figures.Given(static_cast<float>(in.woodWidthMm));
            const FigureId h = figures.Given(static_cast<float>(in.woodHeightMm));
            Formula(QStringLiteral("Касательное напряжение скалывания, b и h в мм (кг × 10 = Н)"),
                    QStringLiteral("τ = ") + Prose(kRectangleShearFactor) + QStringLiteral("·Q·10 / (b·h)"),
                    NoteExpr(Constant(kRectangleShearFactor)) * q * Constant(kNewtonsPerKgf) / (NoteExpr(b) * h),
                    stress, QStringLiteral("МПа"));
            const FigureId strength = figures.Given(shear.strength);
            Formula(QStringLiteral("Расчетное сопротивление скалыванию вдоль волокон при изгибе, сорт ")
                        + Escaped(in.woodGrade) + QStringLiteral(" (") + kTimberCode + QStringLiteral("), с kmod"),
                    QStringLiteral("Rск,d = Rск·kmod"), NoteExpr(strength) * Constant(double(kTimberServiceFactor)),
                    resistance, QStringLiteral("МПа"));
        }
        Condition(QStringLiteral("Условие прочности на срез"), QStringLiteral("τ ≤ ") + r, stress, resistance,
                  shear.Ok());
    }

    void PlateSteps(const LocalStabilityCheck &plate)
    {
        const ProfileRecord::Dimensions &d = *run.rafterProfile->dimensions;
        const bool flange = plate.part == PlatePart::Flange;
        const FigureId width = figures.Stored(static_cast<long double>(plate.widthMm), 1);
        const FigureId thickness = figures.Stored(static_cast<long double>(plate.thicknessMm), 1);
        const NoteExpr ten = Constant(10);
        const FigureId size = figures.Given(flange ? d.widthMm : d.heightMm);
        // The clear widths as the check takes them, without root radii: on the safe side.
        const SectionShape shape = FactsOfType(in.rafterProfileType)->shape;
        const bool rolled = shape == SectionShape::RolledIBeam || shape == SectionShape::RolledChannel;
        const bool flangeOwn = flange && rolled; // bent and closed sections have one wall thickness
        const FigureId own = flangeOwn ? tf : ts;
        if (flange && shape == SectionShape::RolledIBeam)
            Formula(QStringLiteral("Свес пояса, без закругления (в запас)"), QStringLiteral("bef = (B − 10·tw)/2"),
                    (NoteExpr(size) - ten * ts) / Constant(2), width, QStringLiteral("мм"));
        else if (flange && shape == SectionShape::Hollow)
            Formula(QStringLiteral("Ширина пояса между стенками"), QStringLiteral("bef = B − 2·10·tw"),
                    NoteExpr(size) - Constant(2) * ten * ts, width, QStringLiteral("мм"));
        else if (flange)
            Formula(QStringLiteral("Свес пояса, без закругления (в запас)"), QStringLiteral("bef = B − 10·tw"),
                    NoteExpr(size) - ten * ts, width, QStringLiteral("мм"));
        else
            Formula(QStringLiteral("Высота стенки между поясами"),
                    rolled ? QStringLiteral("hef = H − 2·10·tf") : QStringLiteral("hef = H − 2·10·tw"),
                    NoteExpr(size) - Constant(2) * ten * (rolled ? tf : ts), width, QStringLiteral("мм"));
        Formula(flange ? QStringLiteral("Толщина пояса") : QStringLiteral("Толщина стенки"),
                flangeOwn ? QStringLiteral("t = 10·tf") : QStringLiteral("t = 10·tw"), ten * own, thickness,
                QStringLiteral("мм"));
        const FigureId slenderness = figures.Stored(static_cast<long double>(plate.slenderness), 3);
        const FigureId modulus = Constant(double(kSteelModulusMpa));
        const QString symbol = flange ? QStringLiteral("λf") : QStringLiteral("λw");
        Formula(flange ? QStringLiteral("Условная гибкость пояса") : QStringLiteral("Условная гибкость стенки"),
                symbol + (flange ? QStringLiteral(" = bef/t·√(Ry/E)") : QStringLiteral(" = hef/t·√(Ry/E)")),
                NoteExpr(width) / thickness * NoteExpr::Sqrt(NoteExpr(ry) / modulus), slenderness, {});
        const FigureId limit = Constant(plate.limit);
        Condition(flange ? QStringLiteral("Местная устойчивость пояса") : QStringLiteral("Местная устойчивость стенки"),
                  symbol + QStringLiteral(" ≤ ") + symbol.left(1) + QStringLiteral("u") + symbol.mid(1), slenderness,
                  limit, plate.Ok());
    }

    void FurtherChecksSteps()
    {
        Heading(QStringLiteral("Дополнительные проверки"));
        Paragraph(QStringLiteral("Проверки сверх проверок прочности при изгибе и прогиба; их результаты приведены "
                                 "здесь и в выводе отдельно. Поперечная сила — у опор, по эпюре Q."));
        if (further.shear)
            ShearSteps(*further.shear);
        if (!further.localStability.empty())
            Paragraph(QStringLiteral("Местная устойчивость пояса и стенки балки, работающей упруго: предельные "
                                     "условные гибкости по ")
                      + kSteelCode + QStringLiteral(" — свеса пояса ") + Prose(kFlangeOutstandSlenderness)
                      + QStringLiteral(", пояса замкнутого сечения между стенками ") + Prose(kClosedFlangeSlenderness)
                      + QStringLiteral(", стенки без ребер при местной нагрузке от обрешетки ") + Prose(kWebSlenderness)
                      + QStringLiteral("; E = ") + F(Constant(double(kSteelModulusMpa)))
                      + QStringLiteral("&nbsp;МПа."));
        for (const LocalStabilityCheck &plate : further.localStability)
            PlateSteps(plate);
        Paragraph(QStringLiteral("Не проверено:"));
        QStringList items;
        for (const std::string &missing : further.notChecked)
            items << Escaped(missing) + QStringLiteral(".");
        List(items);
    }

    // One paragraph: the signatures go to a page together.
    void Signatures()
    {
        const NoteTitleBlock &title = header.titleBlock;
        QStringList lines{QStringLiteral("Составил: ____________________ ") + Escaped(title.author),
                          QStringLiteral("Проверил: ____________________ ") + Escaped(title.checker)};
        // The other signatures of design documents, where the note names who gives them.
        const std::pair<const char *, const QString &> more[] = {{"Нормоконтроль", title.normController},
                                                                 {"Утвердил", title.approver}};
        for (const auto &[role, name] : more)
            if (!name.isEmpty())
                lines << QString::fromUtf8(role) + QStringLiteral(": ____________________ ") + Escaped(name);
        html += QStringLiteral("<p style=\"margin-top: 18px; line-height: 200%;\">") + lines.join(QStringLiteral("<br>"))
            + QStringLiteral("</p>\n");
    }

    const FinishedRun &run;
    const RafterInput &in;
    const RafterLoads &loads;
    const RafterStatics &statics;
    const SectionCheck &check;
    const NoteHeader &header;
    const QString scheme; // the drawing, as the page takes it
    const QString diagrams; // the M, Q and N diagrams' section
    const BeamDiagrams beam;
    const FurtherChecks further;
    NoteFigures figures;
    const bool steel;
    QString html;
    int section = 0;

    // Figures that later sections print again.
    FigureId ts, tf, ix, wx, rafterMass, ry, fm;
    std::optional<FigureId> lathMass;
    FigureId slope, pi, cos, qNorm, qDesign;
    FigureId lengthA, lengthB, qPerpNorm, qPerpDesign, moment, span;
    FigureId strengthUse, deflectionUse;
};

} // namespace

QString CalculationNoteHtml(const FinishedRun &run, const NoteHeader &header)
{
    return NoteWriter(run, header, NoteSchemeHtml(run, NoteDrawings::Inline), NoteDiagramsHtml(run, NoteDrawings::Inline))
        .Html();
}

std::unique_ptr<QTextDocument> CalculationNoteDocument(const FinishedRun &run, const NoteHeader &header)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(NoteFont());
    document->setMetaInformation(QTextDocument::DocumentTitle, NoteTitle(header.titleBlock));
    AddNoteDiagrams(*document, run);
    document->setHtml(NoteWriter(run, header, NoteSchemeHtml(run, NoteDrawings::Resources),
                                 NoteDiagramsHtml(run, NoteDrawings::Resources))
                          .Html());
    return document;
}

void PrintCalculationNote(const FinishedRun &run, const NoteHeader &header, QPagedPaintDevice &device)
{
    NoteSheets sheets;
    sheets.titleBlock = header.titleBlock;
    const QString object = header.titleBlock.object;
    sheets.documentName = (object.isEmpty() ? QString() : object + QStringLiteral(". "))
        + QStringLiteral("Расчетная записка. Проверка стропильной ноги");
    sheets.date = header.madeAt.toString(QStringLiteral("dd.MM.yy"));
    sheets.plainTitle = NoteTitle(header.titleBlock);
    PrintNotePages(*CalculationNoteDocument(run, header), device, sheets);
}

QByteArray CalculationNoteContent(NoteFormat format, const FinishedRun &run, const NoteHeader &header)
{
    if (format == NoteFormat::Html)
        return CalculationNoteHtml(run, header).toUtf8();
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    if (format == NoteFormat::Pdf) {
        QPdfWriter writer(&buffer);
        // The page margins are the note's own.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(300);
        writer.setTitle(NoteTitle(header.titleBlock));
        writer.setCreator(header.program);
        PrintCalculationNote(run, header, writer);
    } else {
        // OpenDocument text, which word processors open and edit.
        QTextDocumentWriter writer(&buffer, "odf");
        if (!writer.write(CalculationNoteDocument(run, header).get()))
            throw Error("Записка не составлена: текст OpenDocument не записан");
    }
    return content;
}

void WriteCalculationNote(const QString &path, NoteFormat format, const FinishedRun &run, const NoteHeader &header)
{
    WriteWholeFile(path, CalculationNoteContent(format, run, header));
}

} // namespace tevrin
