#include "run.h"

#include "numbers.h"

#include <cmath>

namespace tevrin {

namespace {

const long double kMmToM = 0.001L;

// Ends a run whose typed number lies outside its physical range.
struct OutOfRange {
    InvalidInput input;
};

std::string RangeMessage(const TextInput &input)
{
    std::string field = input.label;
    if (*input.unit)
        field += std::string(", ") + input.unit;
    if (std::isinf(input.maximum))
        return "Значение «" + field + "» не может быть отрицательным.";
    return "Значение «" + field + "» должно быть не меньше 0 и меньше " + std::to_string(static_cast<int>(input.maximum))
        + ".";
}

// Reads the form's texts into a RafterInput one field at a time, in the order
// the run needs them, so that the first bad text is the one reported. Each
// number is held to its range as typed, before it is scaled or stored.
class InputReader {
public:
    explicit InputReader(const FormState &form) : form(form) {}

    float Decimal(std::string FormState::*text) const { return Read(text, 1); }
    float Metres(std::string FormState::*text) const { return Read(text, kMmToM); }

    void Geometry(RafterInput &in) const
    {
        in.spanA = Metres(&FormState::spanA);
        in.spanB = Metres(&FormState::spanB);
        in.slopeDeg = Decimal(&FormState::slope);
    }

    void LoadComponents(RafterInput &in) const
    {
        in.coverWeight = Decimal(&FormState::cover);
        in.snowLoad = Decimal(&FormState::snow);
        in.snowFactor = Decimal(&FormState::snowFactor);
    }

    void GivenLoads(RafterInput &in) const
    {
        in.qNormGiven = Decimal(&FormState::qNorm);
        in.qDesignGiven = Decimal(&FormState::qDesign);
    }

private:
    float Read(std::string FormState::*text, long double scale) const
    {
        const long double typed = TextToDecimal(form.*text, form.decimalSeparator);
        const TextInput &input = TextInputOf(text);
        // -0 compares equal to 0 and passes.
        if (typed < 0 || (std::isfinite(input.maximum) && typed >= input.maximum))
            throw OutOfRange{{input.control, RangeMessage(input)}};
        return StoreFloat(typed * scale);
    }

    const FormState &form;
};

RafterInput ModeOf(const FormState &form)
{
    RafterInput in;
    in.rafterKind = form.woodenRafter ? RafterKind::Wood : RafterKind::Steel;
    // A timber rafter always carries timber lathing, whatever its switches say.
    in.lathKind = form.woodenLathing || form.woodenRafter ? RafterKind::Wood : RafterKind::Steel;
    in.givenLoads = form.givenLoads;
    return in;
}

FinishedRun RunWoodenRafter(const FormState &form)
{
    const InputReader read(form);
    FinishedRun run;
    run.form = form;
    RafterInput &in = run.input = ModeOf(form);
    read.Geometry(in);
    in.woodWidth = read.Metres(&FormState::woodWidth);
    in.woodHeight = read.Metres(&FormState::woodHeight);
    if (in.givenLoads) {
        read.GivenLoads(in);
    } else {
        in.rafterStep = read.Metres(&FormState::rafterStep);
        in.lathWidth = read.Metres(&FormState::lathWidth);
        in.lathHeight = read.Metres(&FormState::lathHeight);
        in.lathStep = read.Metres(&FormState::lathStep);
        read.LoadComponents(in);
    }
    run.loads = ComputeRafterLoads(in, 0, nullptr);
    run.statics = ComputeRafterStatics(in, run.loads);
    in.woodWidthMm = TextToInt(form.woodWidth);
    in.woodHeightMm = TextToInt(form.woodHeight);
    in.woodGrade = form.woodGrade;
    const WoodenCheck wooden = CheckWoodenSection(in, run.statics);
    run.check = wooden.section;
    run.timber = wooden.strength;
    run.utilisation = wooden.utilisation;
    return run;
}

FinishedRun RunSteelRafter(const FormState &form, const ProfileLookup &catalog,
                           const std::function<void(const std::string &)> &notify)
{
    const InputReader read(form);
    FinishedRun run;
    run.form = form;
    RafterInput &in = run.input = ModeOf(form);
    // The catalog and Ry are settled before any typed number is converted.
    in.rafterProfileType = form.rafterType;
    in.rafterProfileMark = form.rafterMark;
    in.steelGradeIndex = form.steelGradeIndex;
    const ProfileRecord &profile = *(run.rafterProfile = catalog.findProfile(in.rafterProfileType, in.rafterProfileMark));
    const SteelResistance &steel = *(run.steel = SteelResistanceFor(in.steelGradeIndex, RolledThickness(profile), notify));

    read.Geometry(in);
    if (in.givenLoads) {
        // The lengths along the slope come before the given loads are read.
        const float cosSlope = SlopeCosine(in.slopeDeg);
        SlopeLength(in.spanA, cosSlope);
        SlopeLength(in.spanB, cosSlope);
        read.GivenLoads(in);
    } else {
        in.rafterStep = read.Metres(&FormState::rafterStep);
        if (in.lathKind == RafterKind::Wood) {
            in.lathWidth = read.Metres(&FormState::lathWidth);
            in.lathHeight = read.Metres(&FormState::lathHeight);
        }
        in.lathStep = read.Metres(&FormState::lathStep);
        read.LoadComponents(in);
        in.lathProfileType = form.lathType;
        in.lathProfileMark = form.lathMark;
    }
    run.loads = ComputeRafterLoads(in, profile.p, [&] {
        return *(run.lathMass = catalog.findProfileMass(in.lathProfileType, in.lathProfileMark));
    });
    run.statics = ComputeRafterStatics(in, run.loads);
    run.check = CheckSteelRafter(profile, steel.ry, run.statics);
    return run;
}

} // namespace

RunOutcome RunCalculation(const FormState &form, const ProfileLookup &catalog,
                          const std::function<void(const std::string &)> &notify)
{
    for (const TextInput &input : kTextInputs)
        if (IsNeeded(input, form) && (form.*input.text).empty())
            return EmptyInput{input.control, input.emptyMessage};
    try {
        if (form.woodenRafter)
            return RunWoodenRafter(form);
        return RunSteelRafter(form, catalog, notify);
    } catch (const OutOfRange &outOfRange) {
        return outOfRange.input;
    }
}

std::string ErrorBoxText(const std::string &errorText)
{
    // Byte order: every byte of a multi-byte UTF-8 character sorts after ".".
    if (!errorText.empty() && static_cast<unsigned char>(errorText.back()) > '.')
        return errorText + ".";
    return errorText;
}

} // namespace tevrin
