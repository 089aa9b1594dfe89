#include "quiet_link.h"

#include <QDesktopServices>
#include <QUrl>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tevrin {

namespace {

// Standard error on the null device for the life of the object.
class StandardErrorSilenced {
public:
#ifdef Q_OS_UNIX
    StandardErrorSilenced() : saved(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0))
    {
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && null >= 0)
            dup2(null, STDERR_FILENO);
        if (null >= 0)
            close(null);
    }
    ~StandardErrorSilenced()
    {
        if (saved >= 0) {
            dup2(saved, STDERR_FILENO);
            close(saved);
        }
    }
    StandardErrorSilenced(const StandardErrorSilenced &) = delete;
    StandardErrorSilenced &operator=(const StandardErrorSilenced &) = delete;

private:
    const int saved;
#endif
};

void DropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void OpenUrlQuietly(const QUrl &url)
{
    const QtMessageHandler previous = qInstallMessageHandler(DropMessage);
    {
        const StandardErrorSilenced silenced;
        QDesktopServices::openUrl(url);
    }
    qInstallMessageHandler(previous);
}

} // namespace tevrin
