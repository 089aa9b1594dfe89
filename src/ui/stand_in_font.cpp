#include "stand_in_font.h"

#include <QFontInfo>

namespace tevrin {

QFont WithFamilyAsDrawn(QFont font)
{
    font.setFamily(QFontInfo(font).family());
    return font;
}

} // namespace tevrin
