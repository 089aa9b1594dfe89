#include "form.h"

#include "profile_types.h"
#include "steel.h"
#include "wood.h"

#include <algorithm>
#include <limits>

namespace tevrin {

namespace {

const long double kUnbounded = std::numeric_limits<long double>::infinity();

} // namespace

const std::array<TextInput, 14> kTextInputs{{
    {&FormState::spanA, "LEA", "span-a", "Пролет А", "мм", "4000", "span A, mm", true, NeededWhen::Always,
     "Укажите длину пролета А.", kUnbounded},
    {&FormState::spanB, "LEB", "span-b", "Пролет В", "мм", "3000", "span B, mm", true, NeededWhen::Always,
     "Укажите длину пролета B.", kUnbounded},
    {&FormState::slope, "LEUgol", "slope", "Угол наклона", "град", "30", "roof slope, degrees", true, NeededWhen::Always,
     "Укажите укол наклона стропильной ноги.", 90},
    {&FormState::woodWidth, "LEStrB", "wood-width", "Ширина сечения стропильной ноги", "мм", "50",
     "timber rafter width, mm", false, NeededWhen::WoodenRafter, "Укажите ширину сечения стропильной ноги.", kUnbounded},
    {&FormState::woodHeight, "LEStrH", "wood-height", "Высота сечения стропильной ноги", "мм", "150",
     "timber rafter height, mm", false, NeededWhen::WoodenRafter, "Укажите высоту сечения стропильной ноги.",
     kUnbounded},
    {&FormState::qDesign, "LEqr", "q-design", "q(расч)", "кг/м", "200", "design load, kg/m", false, NeededWhen::GivenLoads,
     "Укажите расчетную нагрузку.", kUnbounded},
    {&FormState::qNorm, "LEqn", "q-norm", "q(норм)", "кг/м", "130", "normative load, kg/m", false, NeededWhen::GivenLoads,
     "Укажите нормативную нагрузку.", kUnbounded},
    {&FormState::rafterStep, "LEStrStep", "rafter-step", "Шаг стропил", "мм", "1200", "rafter spacing, mm", true,
     NeededWhen::ComputedLoads, "Укажите шаг стропильных ног.", kUnbounded},
    {&FormState::lathStep, "LEObrStep", "lath-step", "Шаг обрешетки", "мм", "350", "lathing spacing, mm", true,
     NeededWhen::ComputedLoads, "Укажите шаг обрешетки.", kUnbounded},
    {&FormState::cover, "LEPokr", "cover", "Покрытие", "кг/м2", "10", "covering, kg/m2", true, NeededWhen::ComputedLoads,
     "Укажите вес покрытия.", kUnbounded},
    {&FormState::snow, "LESnow", "snow", "Снеговая", "кг/м2", "120", "snow load, kg/m2", true, NeededWhen::ComputedLoads,
     "Укажите снеговую нагрузку.", kUnbounded},
    {&FormState::snowFactor, "LEYf", "snow-factor", "Коэф. запаса для снега", "", "1.6", "snow load factor", true,
     NeededWhen::ComputedLoads, "Укажите коэффициент запаса по снеговой нагрузке.", kUnbounded},
    {&FormState::lathWidth, "LEObrB", "lath-width", "Ширина сечения обрешетки", "мм", "100",
     "timber lathing width, mm", true, NeededWhen::ComputedLoadsWoodenLathing, "Укажите ширину сечения обрешетки.",
     kUnbounded},
    {&FormState::lathHeight, "LEObrH", "lath-height", "Высота сечения обрешетки", "мм", "32",
     "timber lathing height, mm", true, NeededWhen::ComputedLoadsWoodenLathing, "Укажите высоту сечения обрешетки.",
     kUnbounded},
}};

namespace {

template <std::size_t N>
std::vector<std::string_view> ItemsOf(const std::array<const char *, N> &names)
{
    return {names.begin(), names.end()};
}

} // namespace

const std::array<ChoiceInput, 9> kChoiceInputs{{
    {"rafter", "RBDerStr", "RBMetStr", "Стропила", "wood|steel", "rafter material (steel)", ChoiceKind::Material,
     &FormState::woodenRafter, {}, NeededWhen::Always, "Металлические", "Деревянные"},
    {"given-loads", "CB1", "", "Считать по заданным нагрузкам", "", "take the loads given by --q-design and --q-norm",
     ChoiceKind::Flag, &FormState::givenLoads, {}, NeededWhen::Always, "нет", "да"},
    {"lathing", "RBDerObr", "RBMetObr", "Обрешетка", "wood|steel",
     "lathing material (steel; a timber rafter has timber lathing)", ChoiceKind::Material, &FormState::woodenLathing, {},
     NeededWhen::ComputedLoads, "Металлическая", "Деревянная"},
    {"wood-grade", "CBSort", "", "Сорт древесины", "TEXT", "timber grade (2)", ChoiceKind::Text, &FormState::woodGrade,
     ItemsOf(kTimberGradeNames), NeededWhen::WoodenRafter, "", ""},
    {"rafter-type", "CBTypeStr", "", "Профиль стропильной ноги", "TYPE",
     "rafter profile type, index 0-30 or its text (1); with\n--select, all searches every type whose checks are all made",
     ChoiceKind::Item, &FormState::rafterType, ItemsOf(kProfileTypeNames), NeededWhen::SteelRafter, "", ""},
    {"rafter-mark", "CBMarkaStr", "", "Марка профиля стропильной ноги", "TEXT",
     "rafter designation (the first of the type)", ChoiceKind::Designation, &FormState::rafterMark, {},
     NeededWhen::SteelRafter, "", ""},
    {"steel", "CBSteel", "", "Сталь", "GRADE", "steel grade, index 0-12 or its name (0, С235)", ChoiceKind::Item,
     &FormState::steelGradeIndex, ItemsOf(kSteelGradeNames), NeededWhen::SteelRafter, "", ""},
    {"lath-type", "CBTypeObr", "", "Профиль обрешетки", "TYPE", "lathing profile type, index 0-30 or its text (1)",
     ChoiceKind::Item, &FormState::lathType, ItemsOf(kProfileTypeNames), NeededWhen::ComputedLoadsSteelLathing, "", ""},
    {"lath-mark", "CBMarkaObr", "", "Марка профиля обрешетки", "TEXT", "lathing designation (the first of the type)",
     ChoiceKind::Designation, &FormState::lathMark, {}, NeededWhen::ComputedLoadsSteelLathing, "", ""},
}};

const ChoiceInput &ChoiceInputOf(std::string_view key)
{
    return *std::find_if(kChoiceInputs.begin(), kChoiceInputs.end(),
                         [key](const ChoiceInput &input) { return key == input.key; });
}

const ChoiceInput &ChoiceInputOf(std::string FormState::*text)
{
    return *std::find_if(kChoiceInputs.begin(), kChoiceInputs.end(), [text](const ChoiceInput &input) {
        const auto *field = std::get_if<std::string FormState::*>(&input.field);
        return field && *field == text;
    });
}

FormState::FormState()
{
    // Made once as strings: a batch makes a FormState for every line.
    static const auto defaultTexts = [] {
        std::array<std::string, kTextInputs.size()> texts;
        std::transform(kTextInputs.begin(), kTextInputs.end(), texts.begin(),
                       [](const TextInput &input) { return std::string(input.defaultText); });
        return texts;
    }();
    for (std::size_t i = 0; i < kTextInputs.size(); ++i)
        this->*kTextInputs[i].text = defaultTexts[i];
}

const TextInput &TextInputOf(std::string FormState::*text)
{
    return *std::find_if(kTextInputs.begin(), kTextInputs.end(),
                         [text](const TextInput &input) { return input.text == text; });
}

std::string DefaultText(const TextInput &input, char decimalSeparator)
{
    std::string text = input.defaultText;
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

bool IsNeeded(NeededWhen neededWhen, const FormState &form)
{
    switch (neededWhen) {
    case NeededWhen::Always:
        return true;
    case NeededWhen::WoodenRafter:
        return form.woodenRafter;
    case NeededWhen::SteelRafter:
        return !form.woodenRafter;
    case NeededWhen::GivenLoads:
        return form.givenLoads;
    case NeededWhen::ComputedLoads:
        return !form.givenLoads;
    case NeededWhen::ComputedLoadsWoodenLathing:
        return !form.givenLoads && form.woodenLathing;
    case NeededWhen::ComputedLoadsSteelLathing:
        return !form.givenLoads && !form.woodenLathing;
    }
    return false;
}

} // namespace tevrin
