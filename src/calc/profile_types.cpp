#include "profile_types.h"

#include <algorithm>
#include <cstring>

namespace tevrin {

std::optional<ProfileTypeFacts> FactsOfType(const std::string &type)
{
    const auto found = std::find_if(kProfileTypeNames.begin(), kProfileTypeNames.end(),
                                    [&type](const char *name) { return type == name; });
    if (found == kProfileTypeNames.end())
        return std::nullopt;
    return kProfileTypeFacts[std::size_t(found - kProfileTypeNames.begin())];
}

bool TypeAdmitsSteel(const std::string &type, int gradeIndex)
{
    const std::optional<ProfileTypeFacts> facts = FactsOfType(type);
    if (!facts || !facts->steels)
        return true;
    return gradeIndex >= facts->steels->firstGrade && gradeIndex <= facts->steels->lastGrade;
}

} // namespace tevrin
