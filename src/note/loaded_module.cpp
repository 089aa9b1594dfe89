#include "loaded_module.h"

#include "numbers.h"
#include "tevrin_version.h"

#include <QCoreApplication>

#include <cstring>

namespace tevrin {

LoadedModule::LoadedModule(const char *fileName)
    : path(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(fileName)), library(path)
{
}

QFunctionPointer LoadedModule::Resolve(const char *name)
{
    const auto fault = [this](const QString &why) {
        return Error(QStringLiteral("Модуль %1 не загружен: %2").arg(path, why).toStdString());
    };
    if (!checked) {
        const auto version = reinterpret_cast<ModuleVersion>(library.resolve(kModuleVersionName));
        if (!version)
            throw fault(library.errorString());
        if (std::strcmp(version(), TEVRIN_MODULE_VERSION) != 0)
            throw fault(QStringLiteral("его версия %1, а программы %2")
                            .arg(QString::fromUtf8(version()), QStringLiteral(TEVRIN_MODULE_VERSION)));
        checked = true;
    }
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        throw fault(library.errorString());
    return function;
}

} // namespace tevrin
