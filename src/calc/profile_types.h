#pragma once
// The profile types of both type lists, in list order; each text is also the
// catalog's Type value for its rows.

#include <array>
#include <optional>
#include <string>

namespace tevrin {

inline constexpr std::array<const char *, 31> kProfileTypeNames{
    "Уголки равнополочные по ГОСТ 8509-93",
    "Уголки неравнополчные по ГОСТ 8510-86",
    "Швеллеры с уклоном полок по ГОСТ 8240-97",
    "Швеллеры с параллельными гранями полок по ГОСТ 8240-97",
    "Швеллеры тонкостенные с узкими полками по ТУ 14-2-204-76",
    "Швеллеры гнутые из стали С235-С245 по ГОСТ 8278-83",
    "Швеллеры гнутые из стали С255-С375 по ГОСТ 8278-83",
    "Двутавры с уклоном полок по ГОСТ 8239-89",
    "Двутавры нормальные (Б) по ГОСТ 26020-83",
    "Двутавры широкополочные по ГОСТ 26020-83",
    "Двутавры колонные по ГОСТ 26020-83",
    "Двутавры дополнительной серии по ГОСТ 26020-83",
    "Двутавры тонкостенные с узкими полками по ТУ 14-2-205-76",
    "Двутавровые балки М для путей подвесного транспорта по ГОСТ 19425-74*",
    "Двутавры нормальные (Б) по СТО АСЧМ 20-93",
    "Двутавры широкополочные по СТО АСЧМ 20-93",
    "Двутавры колонные по СТО АСЧМ 20-93",
    "Тавры с параллельными гранями полок по ТУ 14-2-685-86",
    "Тавры широкополочные по ТУ 14-2-685-86",
    "Тавры колонные по ТУ 14-2-685-86",
    "Гнутые равнополочные С-образные профили по ГОСТ 8282-83* и ТУ 67-559-83",
    "Гнутые равнополочные зетовые профили по ГОСТ 13229-78* из сталей С235-С245",
    "Гнутые равнополочные зетовые профили по ГОСТ 13229-78* из сталей С255-С375",
    "Трубы электросварные по ГОСТ 10704-91",
    "Трубчатые балки круглой формы сечения по EN 10219 <РАУТАРУУККИ>",
    "Трубчатые балки квадратной формы сечения по EN 10219 <РАУТАРУУККИ>",
    "Трубчатые балки прямоугольной формы сечения по EN 10219 <РАУТАРУУККИ>",
    "Гнутые замкнутые сварные профили квадратного сечения по ТУ 36-2287-80",
    "Гнутые замкнутые сварные профили прямоугольного сечения по ТУ 36-2287-80",
    "Гнутые замкнутые сварные профили квадратного сечения по ГОСТ 30245-2003",
    "Гнутые замкнутые сварные профили прямоугольного сечения по ГОСТ 30245-2003",
};

// How a type's sections are shaped, as far as the checks beyond bending and
// deflection need to know.
enum class SectionShape {
    RolledChannel,
    RolledIBeam,
    BentChannel,  // cold-formed, without lips
    Hollow,       // rectangular or square closed section
    Angle,        // bends about inclined principal axes
    Tee,          // the web's free edge is in compression over the middle support
    LippedChannel,
    ZSection,     // bends about inclined principal axes
    Tube,
};

// The steels a type's table is made for, as indices of the steel list; none: any.
struct SteelRange {
    int firstGrade = 0;
    int lastGrade = 0;
};

struct ProfileTypeFacts {
    SectionShape shape;
    std::optional<SteelRange> steels;
};

// By type index, in the order of kProfileTypeNames.
inline constexpr SteelRange kSteelsC235ToC245{0, 1};
inline constexpr SteelRange kSteelsC255ToC375{2, 7};
inline constexpr std::array<ProfileTypeFacts, kProfileTypeNames.size()> kProfileTypeFacts{{
    {SectionShape::Angle, {}},
    {SectionShape::Angle, {}},
    {SectionShape::RolledChannel, {}},
    {SectionShape::RolledChannel, {}},
    {SectionShape::RolledChannel, {}},
    {SectionShape::BentChannel, kSteelsC235ToC245},
    {SectionShape::BentChannel, kSteelsC255ToC375},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::RolledIBeam, {}},
    {SectionShape::Tee, {}},
    {SectionShape::Tee, {}},
    {SectionShape::Tee, {}},
    {SectionShape::LippedChannel, {}},
    {SectionShape::ZSection, kSteelsC235ToC245},
    {SectionShape::ZSection, kSteelsC255ToC375},
    {SectionShape::Tube, {}},
    {SectionShape::Tube, {}},
    {SectionShape::Hollow, {}},
    {SectionShape::Hollow, {}},
    {SectionShape::Hollow, {}},
    {SectionShape::Hollow, {}},
    {SectionShape::Hollow, {}},
    {SectionShape::Hollow, {}},
}};

// The facts of a type of the program's list; none for a type it does not know.
std::optional<ProfileTypeFacts> FactsOfType(const std::string &type);

// Whether the type's table is made for the steel (a type that names no steel is).
bool TypeAdmitsSteel(const std::string &type, int gradeIndex);

// The type both lists show at start.
inline constexpr int kDefaultProfileType = 1;

} // namespace tevrin
