#include "runtime_dir.h"

#include <QDir>

namespace tevrin {

namespace {

const char kRuntimeDirVariable[] = "XDG_RUNTIME_DIR";

} // namespace

RuntimeDirStandIn::RuntimeDirStandIn()
{
    if (!qEnvironmentVariableIsEmpty(kRuntimeDirVariable))
        return;
    // Made with mode 0700, as Qt wants a runtime directory.
    auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tevrin-runtime-XXXXXX"));
    if (!made->isValid())
        return;
    qputenv(kRuntimeDirVariable, QFile::encodeName(made->path()));
    directory = std::move(made);
}

RuntimeDirStandIn::~RuntimeDirStandIn()
{
    if (directory)
        qunsetenv(kRuntimeDirVariable);
}

} // namespace tevrin
