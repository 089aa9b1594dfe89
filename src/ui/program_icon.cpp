#include "program_icon.h"

namespace tevrin {

QIcon ProgramIcon()
{
    return QIcon(QStringLiteral(":/tevrin.svg"));
}

} // namespace tevrin
