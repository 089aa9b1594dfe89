#include "loaded_module.h"

#include "tevrin_error.h"
#include "tevrin_version.h"

#include <QCoreApplication>

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace tevrin {

LoadedModule::LoadedModule(const char *fileName, const char *what)
    : path(QCoreApplication::applicationDirPath() + u'/' + QLatin1String(fileName)), what(QString::fromUtf8(what))
{
}

QFunctionPointer LoadedModule::Resolve(const char *name)
{
    const auto fault = [this](const QString &why) {
        return Error(QStringLiteral("Модуль %1 не загружен: %2").arg(path, why).toStdString());
    };
    const auto foreign = [&](const QString &detail) {
        return fault(QStringLiteral("не %1: %2").arg(what, detail));
    };
    if (!checked) {
        // Only the file of that very name, and only a regular file: the loader
        // would try other names, and reading a FIFO would wait for a writer.
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            throw fault(QString::fromLocal8Bit(std::strerror(errno)));
        if (!S_ISREG(status.st_mode))
            throw foreign(QStringLiteral("это не обычный файл"));
        library.setFileName(path);
        if (!library.load())
            throw foreign(library.errorString());
        const auto version = reinterpret_cast<ModuleVersion>(library.resolve(kModuleVersionName));
        if (!version)
            throw foreign(QStringLiteral("нет функции %1").arg(QLatin1String(kModuleVersionName)));
        if (std::strcmp(version(), TEVRIN_MODULE_VERSION) != 0)
            throw fault(QStringLiteral("его версия %1, а программы %2")
                            .arg(QString::fromUtf8(version()), QStringLiteral(TEVRIN_MODULE_VERSION)));
        checked = true;
    }
    const QFunctionPointer function = library.resolve(name);
    if (!function)
        throw foreign(QStringLiteral("нет функции %1").arg(QLatin1String(name)));
    return function;
}

} // namespace tevrin
