#include "stand_in_font.h"

#include <QFontInfo>

#include <mutex>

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
    // Two threads asking at once would each load the whole configuration, and
    // fontconfig would keep one of them: a later caller waits for the load
    // already running instead. Qt's own call then finds it loaded.
    static std::once_flag loaded;
    std::call_once(loaded, [] { FcInit(); });
#endif
}

} // namespace tevrin
