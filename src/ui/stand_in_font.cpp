#include "stand_in_font.h"

#include <QFontInfo>

#if QT_CONFIG(fontconfig)
#include <fontconfig/fontconfig.h>
#endif

namespace tevrin {

QFont WithFamilyAsDrawn(QFont font)
{
    font.setFamily(QFontInfo(font).family());
    return font;
}

void LoadFontConfiguration()
{
#if QT_CONFIG(fontconfig)
    // fontconfig loads one configuration per process, for whichever thread asks
    // first; Qt's own call then finds it loaded.
    FcInit();
#endif
}

} // namespace tevrin
