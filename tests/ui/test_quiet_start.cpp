// The window's application object made where XDG_RUNTIME_DIR is unset (cron, ssh,
// containers): nothing on standard error, and the variable still unset after, for
// the programs the window starts. Its own main: the subject is the application's birth.
#include "start_up.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    qunsetenv("XDG_RUNTIME_DIR");
    QTemporaryFile capture;
    if (!capture.open())
        return 2;
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(capture.handle(), STDERR_FILENO);
    auto application = tevrin::MakeApplication(argc, argv);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    capture.seek(0);
    const QByteArray written = capture.readAll();

    int failures = 0;
    if (!written.isEmpty()) {
        std::fprintf(stderr, "FAIL: the start wrote to standard error: %s\n", written.constData());
        ++failures;
    }
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        std::fprintf(stderr, "FAIL: XDG_RUNTIME_DIR is left set to %s\n", qgetenv("XDG_RUNTIME_DIR").constData());
        ++failures;
    }
    if (QGuiApplication::platformName().isEmpty()) {
        std::fprintf(stderr, "FAIL: no platform\n");
        ++failures;
    }
    std::printf("%d passed, %d failed\n", 3 - failures, failures);
    return failures == 0 ? 0 : 1;
}
