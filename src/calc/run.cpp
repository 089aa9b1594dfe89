#include "run.h"

#include "loads.h"
#include "numbers.h"
#include "statics.h"
#include "steel.h"
#include "wood.h"

#include <array>

namespace tevrin {

namespace {

struct RequiredInput {
    bool (*checkedWhen)(const FormState &);
    std::string FormState::*text;
    const char *control;
    const char *message;
};

bool Always(const FormState &) { return true; }
bool WoodenRafter(const FormState &f) { return f.woodenRafter; }
bool GivenLoads(const FormState &f) { return f.givenLoads; }
bool ComputedLoads(const FormState &f) { return !f.givenLoads; }
bool ComputedLoadsWoodenLathing(const FormState &f) { return !f.givenLoads && f.woodenLathing; }

// In the order they are checked; the first empty one ends the run.
const std::array<RequiredInput, 14> kRequiredInputs{{
    {Always, &FormState::spanA, "LEA", "Укажите длину пролета А."},
    {Always, &FormState::spanB, "LEB", "Укажите длину пролета B."},
    {Always, &FormState::slope, "LEUgol", "Укажите укол наклона стропильной ноги."},
    {WoodenRafter, &FormState::woodWidth, "LEStrB", "Укажите ширину сечения стропильной ноги."},
    {WoodenRafter, &FormState::woodHeight, "LEStrH", "Укажите высоту сечения стропильной ноги."},
    {GivenLoads, &FormState::qDesign, "LEqr", "Укажите расчетную нагрузку."},
    {GivenLoads, &FormState::qNorm, "LEqn", "Укажите нормативную нагрузку."},
    {ComputedLoads, &FormState::rafterStep, "LEStrStep", "Укажите шаг стропильных ног."},
    {ComputedLoads, &FormState::lathStep, "LEObrStep", "Укажите шаг обрешетки."},
    {ComputedLoads, &FormState::cover, "LEPokr", "Укажите вес покрытия."},
    {ComputedLoads, &FormState::snow, "LESnow", "Укажите снеговую нагрузку."},
    {ComputedLoads, &FormState::snowFactor, "LEYf", "Укажите коэффициент запаса по снеговой нагрузке."},
    {ComputedLoadsWoodenLathing, &FormState::lathWidth, "LEObrB", "Укажите ширину сечения обрешетки."},
    {ComputedLoadsWoodenLathing, &FormState::lathHeight, "LEObrH", "Укажите высоту сечения обрешетки."},
}};

const long double kMmToM = 0.001L;

// Reads the form's texts into a RafterInput one field at a time, in the order
// the run needs them, so that the first bad text is the one reported.
class InputReader {
public:
    explicit InputReader(const FormState &form) : form(form) {}

    float Decimal(const std::string &text) const { return StoreFloat(TextToDecimal(text, form.decimalSeparator)); }
    float Metres(const std::string &text) const
    {
        return StoreFloat(TextToDecimal(text, form.decimalSeparator) * kMmToM);
    }

    void Geometry(RafterInput &in) const
    {
        in.spanA = Metres(form.spanA);
        in.spanB = Metres(form.spanB);
        in.slopeDeg = Decimal(form.slope);
    }

    void LoadComponents(RafterInput &in) const
    {
        in.coverWeight = Decimal(form.cover);
        in.snowLoad = Decimal(form.snow);
        in.snowFactor = Decimal(form.snowFactor);
    }

    void GivenLoads(RafterInput &in) const
    {
        in.qNormGiven = Decimal(form.qNorm);
        in.qDesignGiven = Decimal(form.qDesign);
    }

private:
    const FormState &form;
};

RafterInput ModeOf(const FormState &form)
{
    RafterInput in;
    in.rafterKind = form.woodenRafter ? RafterKind::Wood : RafterKind::Steel;
    in.lathKind = form.woodenLathing ? RafterKind::Wood : RafterKind::Steel;
    in.givenLoads = form.givenLoads;
    return in;
}

SectionCheck RunWoodenRafter(const FormState &form)
{
    const InputReader read(form);
    RafterInput in = ModeOf(form);
    read.Geometry(in);
    in.woodWidth = read.Metres(form.woodWidth);
    in.woodHeight = read.Metres(form.woodHeight);
    if (in.givenLoads) {
        read.GivenLoads(in);
    } else {
        // A timber rafter always carries timber lathing, whatever its switches say.
        in.rafterStep = read.Metres(form.rafterStep);
        in.lathWidth = read.Metres(form.lathWidth);
        in.lathHeight = read.Metres(form.lathHeight);
        in.lathStep = read.Metres(form.lathStep);
        read.LoadComponents(in);
    }
    const RafterLoads loads = ComputeRafterLoads(in, 0, nullptr);
    const RafterStatics statics = ComputeRafterStatics(in, loads);
    in.woodWidthMm = TextToInt(form.woodWidth);
    in.woodHeightMm = TextToInt(form.woodHeight);
    in.woodGrade = form.woodGrade;
    return CheckWoodenRafter(in, statics);
}

SectionCheck RunSteelRafter(const FormState &form, const ProfileLookup &catalog,
                            const std::function<void(const std::string &)> &notify)
{
    const InputReader read(form);
    RafterInput in = ModeOf(form);
    // The catalog and Ry are settled before any typed number is converted.
    in.rafterProfileType = form.rafterType;
    in.rafterProfileMark = form.rafterMark;
    in.steelGradeIndex = form.steelGradeIndex;
    const ProfileRecord profile = catalog.findProfile(in.rafterProfileType, in.rafterProfileMark);
    const float ry = SteelDesignResistance(in.steelGradeIndex, RolledThickness(profile), notify);

    read.Geometry(in);
    if (in.givenLoads) {
        // The lengths along the slope come before the given loads are read.
        const float cosSlope = SlopeCosine(in.slopeDeg);
        SlopeLength(in.spanA, cosSlope);
        SlopeLength(in.spanB, cosSlope);
        read.GivenLoads(in);
    } else {
        in.rafterStep = read.Metres(form.rafterStep);
        if (in.lathKind == RafterKind::Wood) {
            in.lathWidth = read.Metres(form.lathWidth);
            in.lathHeight = read.Metres(form.lathHeight);
        }
        in.lathStep = read.Metres(form.lathStep);
        read.LoadComponents(in);
        in.lathProfileType = form.lathType;
        in.lathProfileMark = form.lathMark;
    }
    const RafterLoads loads = ComputeRafterLoads(in, profile.p, [&] {
        return catalog.findProfileMass(in.lathProfileType, in.lathProfileMark);
    });
    const RafterStatics statics = ComputeRafterStatics(in, loads);
    return CheckSteelRafter(profile, ry, statics);
}

} // namespace

RunOutcome RunCalculation(const FormState &form, const ProfileLookup &catalog,
                          const std::function<void(const std::string &)> &notify)
{
    for (const RequiredInput &required : kRequiredInputs)
        if (required.checkedWhen(form) && (form.*required.text).empty())
            return EmptyInput{required.control, required.message};
    if (form.woodenRafter)
        return RunWoodenRafter(form);
    return RunSteelRafter(form, catalog, notify);
}

std::string ErrorBoxText(const std::string &errorText)
{
    // Byte order: every byte of a multi-byte UTF-8 character sorts after ".".
    if (!errorText.empty() && static_cast<unsigned char>(errorText.back()) > '.')
        return errorText + ".";
    return errorText;
}

} // namespace tevrin
