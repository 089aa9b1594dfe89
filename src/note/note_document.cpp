// The note as a document: its order, its head, the norms, the scheme, the assumptions, the conclusion and the signatures.
#include "note_writer.h"

#include <QFileInfo>

namespace tevrin::note {

QString NoteWriter::Html()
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

void NoteWriter::TitleBlock()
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

void NoteWriter::Norms()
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

void NoteWriter::Scheme()
{
    Heading(QStringLiteral("Расчетная схема"));
    html += QStringLiteral("<p>") + scheme + QStringLiteral("</p>\n");
    Paragraph(QStringLiteral("Неразрезная балка на трех опорах с пролетами А и В по горизонтали, наклоненная "
                             "под углом α, в масштабе расчета; опоры пронумерованы, как на эпюрах: опора 1 у "
                             "карниза — неподвижная; нагрузка q — на метр горизонтальной проекции."));
}

void NoteWriter::Assumptions()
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

void NoteWriter::Conclusion()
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

// One paragraph: the signatures go to a page together.
void NoteWriter::Signatures()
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

} // namespace tevrin::note
