#pragma once
// The application object made without Qt's warnings about XDG_RUNTIME_DIR and
// about a locale that is not UTF-8.

#include "utf8_locale.h"

#include <QTemporaryDir>

#include <memory>

namespace tevrin {

// While it lives, XDG_RUNTIME_DIR names an empty directory of this process's own
// where the variable was unset; then it is unset again and the directory removed.
class RuntimeDirStandIn {
public:
    RuntimeDirStandIn();
    ~RuntimeDirStandIn();
    RuntimeDirStandIn(const RuntimeDirStandIn &) = delete;
    RuntimeDirStandIn &operator=(const RuntimeDirStandIn &) = delete;

private:
    std::unique_ptr<QTemporaryDir> directory;
};

// Qt looks for a Wayland socket in XDG_RUNTIME_DIR as it picks its platform, and
// where the variable is unset (cron, ssh, containers) it says so on standard error
// at every start. makeApplication constructs the application object with a stand-in
// for that look; programs started later see the environment as it was.
template <typename MakeApplication>
auto MakeApplicationQuietly(MakeApplication makeApplication)
{
    PreferUtf8Locale();
    const RuntimeDirStandIn standIn;
    return makeApplication();
}

} // namespace tevrin
