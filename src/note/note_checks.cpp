// The note's section check and the further checks, each step with its numbers put in.
#include "note_writer.h"

#include "profile_types.h"

namespace tevrin::note {

void NoteWriter::SectionCheckSteps()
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

// The largest shear at a support, by the formula of the span that gives it.
FigureId NoteWriter::ShearAtSupport()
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

void NoteWriter::ShearSteps(const ShearCheck &shear)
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

void NoteWriter::PlateSteps(const LocalStabilityCheck &plate)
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

void NoteWriter::FurtherChecksSteps()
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

} // namespace tevrin::note
