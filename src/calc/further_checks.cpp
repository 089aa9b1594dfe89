#include "further_checks.h"

#include "beam_diagrams.h"
#include "design_constants.h"
#include "profile_types.h"
#include "steel.h"
#include "tevrin_error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tevrin {

namespace {

const double kCmToMm = 10;
const double kMm2PerCm2 = 100;

const char *const kNoDimensions = "Местная устойчивость и срез — не проверено: нет размеров сечения";
const char *const kUnreadableDimensions =
    "Местная устойчивость и срез — не проверено: размеры сечения в каталоге не читаются";
const char *const kUnknownType = "Местная устойчивость — не проверено: форма сечения этого типа программе не известна";
const char *const kNoShear = "Срез — не проверено: поперечная сила не вычислена";

// Why a class of sections is not recommended by default.
struct ShapeLimitation {
    SectionShape shape;
    const char *text;
};
const ShapeLimitation kShapeLimitations[] = {
    {SectionShape::Angle, "Изгиб относительно главных осей уголка (косой изгиб) и местная устойчивость — не проверено"},
    {SectionShape::ZSection,
     "Изгиб относительно главных осей зетового профиля (косой изгиб) и местная устойчивость — не проверено"},
    {SectionShape::Tee, "Местная устойчивость стенки тавра, сжатой над средней опорой, — не проверено"},
    {SectionShape::LippedChannel, "Местная устойчивость полки с отгибом — не проверено: предел не установлен"},
    {SectionShape::Tube, "Местная устойчивость стенки трубы — не проверено: предел не установлен"},
};

// Said of every run.
const char *const kNeverChecked[] = {
    "Общая устойчивость (плоской формы изгиба) — не проверено",
    "Прочность с учетом продольной силы N — не проверено",
    "Опирание: смятие на опорах и крепление к ним — не проверено",
};

// The largest shear at a support of either span, kg.
double LargestShear(const BeamDiagrams &beam)
{
    double largest = 0;
    for (const SpanForces &span : beam.spans) {
        if (span.length == 0)
            continue;
        largest = std::max({largest, std::fabs(double(span.shearAtStart)),
                            std::fabs(double(ShearAt(span, beam.load, span.length)))});
    }
    return largest;
}

ShearCheck TimberShear(const RafterInput &in, double shear)
{
    ShearCheck c;
    c.shear = shear;
    c.width = in.woodWidthMm;
    c.height = in.woodHeightMm;
    c.stress = kRectangleShearFactor * shear * kNewtonsPerKgf / (c.width * c.height);
    c.strength = TimberShearStrength(in.woodGrade);
    c.resistance = c.strength * double(kTimberServiceFactor);
    return c;
}

bool Closed(SectionShape shape)
{
    return shape == SectionShape::Hollow || shape == SectionShape::Tube;
}

ShearCheck SteelShear(const ProfileRecord &profile, const ProfileRecord::Dimensions &dimensions, bool closed,
                      double ry, double shear)
{
    ShearCheck c;
    c.shear = shear;
    c.firstMoment = dimensions.firstMoment;
    c.inertia = profile.ix;
    c.thickness = (closed ? 2 : 1) * profile.ts;
    c.stress = shear * c.firstMoment / (c.inertia * c.thickness) * kNewtonsPerKgf / kMm2PerCm2;
    c.strength = ry;
    c.resistance = kSteelShearToYield * ry * kSteelWorkingConditions;
    return c;
}

LocalStabilityCheck Plate(PlatePart part, double widthMm, double thicknessMm, double ry, double limit)
{
    LocalStabilityCheck c;
    c.part = part;
    c.widthMm = widthMm;
    c.thicknessMm = thicknessMm;
    c.ry = ry;
    c.slenderness = widthMm / thicknessMm * std::sqrt(ry / double(kSteelModulusMpa));
    c.limit = limit;
    return c;
}

// The plates' clear widths are taken without the root radii: wider, so on the safe side.
std::vector<LocalStabilityCheck> LocalStability(const ProfileRecord &profile,
                                                const ProfileRecord::Dimensions &d, SectionShape shape, double ry)
{
    const double web = profile.ts * kCmToMm;
    const double flange = profile.tf * kCmToMm;
    switch (shape) {
    case SectionShape::RolledIBeam:
        return {Plate(PlatePart::Flange, (d.widthMm - web) / 2, flange, ry, kFlangeOutstandSlenderness),
                Plate(PlatePart::Web, d.heightMm - 2 * flange, web, ry, kWebSlenderness)};
    case SectionShape::RolledChannel:
        return {Plate(PlatePart::Flange, d.widthMm - web, flange, ry, kFlangeOutstandSlenderness),
                Plate(PlatePart::Web, d.heightMm - 2 * flange, web, ry, kWebSlenderness)};
    case SectionShape::BentChannel:
        return {Plate(PlatePart::Flange, d.widthMm - web, web, ry, kFlangeOutstandSlenderness),
                Plate(PlatePart::Web, d.heightMm - 2 * web, web, ry, kWebSlenderness)};
    case SectionShape::Hollow:
        return {Plate(PlatePart::Flange, d.widthMm - 2 * web, web, ry, kClosedFlangeSlenderness),
                Plate(PlatePart::Web, d.heightMm - 2 * web, web, ry, kWebSlenderness)};
    default:
        return {};
    }
}

void CheckSteel(const FinishedRun &run, std::optional<double> shear, FurtherChecks &checks)
{
    const ProfileRecord &profile = *run.rafterProfile;
    const double ry = run.steel->ry;
    const std::optional<ProfileTypeFacts> facts = FactsOfType(profile.type);
    if (!facts) {
        checks.notChecked.push_back(kUnknownType);
        checks.complete = false;
    } else {
        for (const ShapeLimitation &limitation : kShapeLimitations)
            if (limitation.shape == facts->shape) {
                checks.notChecked.push_back(limitation.text);
                checks.complete = false;
            }
        if (!TypeAdmitsSteel(profile.type, run.input.steelGradeIndex)) {
            const SteelRange range = *facts->steels;
            checks.notChecked.push_back(std::string("Сортамент составлен для сталей ") + kSteelGradeNames[range.firstGrade]
                                        + "–" + kSteelGradeNames[range.lastGrade] + ", выбрана сталь "
                                        + kSteelGradeNames[run.input.steelGradeIndex]);
            checks.complete = false;
        }
    }
    if (!profile.dimensions) {
        checks.notChecked.push_back(profile.dimensionsUnreadable ? kUnreadableDimensions : kNoDimensions);
        checks.complete = false;
        return;
    }
    if (shear)
        checks.shear = SteelShear(profile, *profile.dimensions, facts && Closed(facts->shape), ry, *shear);
    if (facts)
        checks.localStability = LocalStability(profile, *profile.dimensions, facts->shape, ry);
}

} // namespace

bool ShapeFullyChecked(SectionShape shape)
{
    return std::none_of(std::begin(kShapeLimitations), std::end(kShapeLimitations),
                        [shape](const ShapeLimitation &limitation) { return limitation.shape == shape; });
}

bool FurtherChecks::MadeChecksPass() const
{
    return (!shear || shear->Ok())
        && std::all_of(localStability.begin(), localStability.end(), [](const auto &c) { return c.Ok(); });
}

FurtherChecks CheckFurther(const FinishedRun &run)
{
    FurtherChecks checks;
    std::optional<double> shear;
    try {
        shear = LargestShear(ComputeBeamDiagrams(run.statics));
    } catch (const Error &) {
    }
    if (run.rafterProfile && run.steel)
        CheckSteel(run, shear, checks);
    else if (shear)
        checks.shear = TimberShear(run.input, *shear);
    // A zero thickness in a damaged row leaves no figure to compare.
    const bool shearLost = checks.shear && !std::isfinite(checks.shear->stress);
    if (shearLost)
        checks.shear.reset();
    if (!shear || shearLost) {
        checks.notChecked.push_back(kNoShear);
        checks.complete = false;
    }
    const auto unusable = [](const LocalStabilityCheck &c) { return !std::isfinite(c.slenderness) || c.widthMm <= 0; };
    if (std::any_of(checks.localStability.begin(), checks.localStability.end(), unusable)) {
        checks.localStability.clear();
        checks.notChecked.push_back(kUnreadableDimensions);
        checks.complete = false;
    }
    checks.sectionSpecific = checks.notChecked.size();
    checks.notChecked.insert(checks.notChecked.end(), std::begin(kNeverChecked), std::end(kNeverChecked));
    return checks;
}

} // namespace tevrin
