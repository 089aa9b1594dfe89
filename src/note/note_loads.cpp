// The note's loads, statics and reactions, each step with its numbers put in.
#include "note_writer.h"

namespace tevrin::note {

void NoteWriter::Loads()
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

void NoteWriter::Statics()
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
void NoteWriter::Reactions()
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

} // namespace tevrin::note
