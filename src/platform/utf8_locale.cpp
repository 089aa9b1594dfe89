#include "utf8_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>

namespace tevrin {

namespace {

bool Utf8CharacterSet()
{
    return std::setlocale(LC_ALL, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

} // namespace

void PreferUtf8Locale()
{
    if (Utf8CharacterSet())
        return;
    // LC_ALL, where set, overrides LC_CTYPE: only the plain C locale is replaced whole.
    const char *all = std::getenv("LC_ALL");
    if (all && *all) {
        if (std::strcmp(all, "C") == 0 || std::strcmp(all, "POSIX") == 0)
            ::setenv("LC_ALL", "C.UTF-8", 1);
    } else {
        ::setenv("LC_CTYPE", "C.UTF-8", 1);
    }
}

} // namespace tevrin
