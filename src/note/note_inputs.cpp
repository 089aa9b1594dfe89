// The note's inputs: what the run read as typed, the profiles and the steel, the timber.
#include "note_writer.h"

#include "profile_types.h"

#include <variant>

namespace tevrin::note {

namespace {

// The materials and the tick say what kind of run it is: they come before the typed inputs.
bool SaysTheKindOfRun(const ChoiceInput &choice)
{
    return choice.kind == ChoiceKind::Flag || choice.kind == ChoiceKind::Material;
}

} // namespace

// The window's caption, or the norm's name where the window's is not a designer's word.
QString NoteWriter::CaptionOf(const TextInput &input)
{
    if (input.text == &FormState::snowFactor)
        return QStringLiteral("Коэффициент надежности по снеговой нагрузке γf (в окне — «") + QString::fromUtf8(input.label)
            + QStringLiteral("»)");
    return QString::fromUtf8(input.label);
}

NoteWriter::Cell NoteWriter::ChoiceCell(const ChoiceInput &choice) const
{
    const FormState &form = run.form;
    if (const auto *tick = std::get_if<bool FormState::*>(&choice.field))
        return {QString::fromUtf8(form.**tick ? choice.shownTrue : choice.shownFalse)};
    if (const auto *index = std::get_if<int FormState::*>(&choice.field)) {
        const std::string_view item = choice.items.at(std::size_t(form.**index));
        return {QString::fromUtf8(item.data(), qsizetype(item.size())), true};
    }
    // A type's name is words; a grade or a designation is a figure of the record.
    return {Escaped(form.*std::get<std::string FormState::*>(choice.field)), choice.kind != ChoiceKind::Item};
}

void NoteWriter::Inputs()
{
    const FormState &form = run.form;
    Heading(QStringLiteral("Исходные данные"));
    Paragraph(QStringLiteral("Значения, прочитанные расчетом, в том виде, в каком они введены:"));
    TableStart({QStringLiteral("Величина"), QStringLiteral("Значение"), QStringLiteral("Единица")});
    const auto choices = [&](bool kindOfRun) {
        for (const ChoiceInput &choice : kChoiceInputs)
            if (SaysTheKindOfRun(choice) == kindOfRun && IsNeeded(choice, form))
                Row({{QString::fromUtf8(choice.label)}, ChoiceCell(choice), {}});
    };
    choices(true);
    for (const TextInput &input : kTextInputs)
        if (IsNeeded(input, form))
            Row({{CaptionOf(input)}, {Escaped(form.*input.text), true}, {UnitOf(input), true}});
    choices(false);
    TableEnd();
}

void NoteWriter::SteelSection()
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

void NoteWriter::TimberSection()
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

} // namespace tevrin::note
