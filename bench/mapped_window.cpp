// Times a window program from exec to its first top-level window mapped by the
// X server, then ends it: SIGTERM (valgrind writes its file on it), SIGKILL
// after 5 s. Prints the milliseconds, and with --settled-rss also the peak
// resident memory in kB once the program has used no CPU for 250 ms.
//
//     mapped_window [--settled-rss] PROGRAM [ARGUMENTS...]
//
// Exit status 0 when the window mapped, 3 when the program ended first or none
// mapped within 60 s (valgrind is slow), 2 on bad usage or when the X server or
// the program cannot be reached.
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kMapTimeout = std::chrono::seconds(60);
constexpr auto kTermGrace = std::chrono::seconds(5);
constexpr auto kSettled = std::chrono::milliseconds(250);
constexpr auto kExitPoll = std::chrono::milliseconds(20);

struct FreeDeleter {
    void operator()(void *pointer) const { std::free(pointer); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Blocks until an event arrives, the deadline passes or the program ends; then
// exitStatus holds its wait status, and it has been reaped.
XcbReply<xcb_generic_event_t> NextEvent(xcb_connection_t *connection, pid_t pid, Clock::time_point deadline,
                                        std::optional<int> &exitStatus)
{
    for (;;) {
        if (xcb_generic_event_t *event = xcb_poll_for_event(connection))
            return XcbReply<xcb_generic_event_t>(event);
        int status = 0;
        if (xcb_connection_has_error(connection) || Clock::now() >= deadline)
            return nullptr;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exitStatus = status;
            return nullptr;
        }
        pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(kExitPoll.count()));
    }
}

// The CPU time the process has used, in clock ticks: user plus system, from /proc/PID/stat.
std::optional<unsigned long long> CpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto afterName = text.rfind(')');
    if (afterName == std::string::npos)
        return std::nullopt;
    std::istringstream fields(text.substr(afterName + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // Fields from the state on: utime and stime are the 12th and 13th of them.
    for (int i = 0; i < 11; ++i)
        fields >> field;
    if (!(fields >> user >> system))
        return std::nullopt;
    return user + system;
}

std::optional<long> PeakRssKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

std::optional<long> SettledPeakRssKb(pid_t pid)
{
    auto ticks = CpuTicks(pid);
    for (;;) {
        std::this_thread::sleep_for(kSettled);
        const auto now = CpuTicks(pid);
        if (!now)
            return std::nullopt;
        if (now == ticks)
            return PeakRssKb(pid);
        ticks = now;
    }
}

void End(pid_t pid)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + kTermGrace;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    const bool settledRss = argc > 1 && std::strcmp(argv[1], "--settled-rss") == 0;
    first += settledRss ? 1 : 0;
    if (first >= argc) {
        std::fprintf(stderr, "usage: mapped_window [--settled-rss] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (const int error = xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "mapped_window: cannot connect to the X server (xcb error %d)\n", error);
        return 2;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Every window made a child of the root reports its map here, with or without a window manager.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    XcbReply<xcb_generic_error_t> selectError(xcb_request_check(
        connection, xcb_change_window_attributes_checked(connection, screen->root, XCB_CW_EVENT_MASK, &mask)));
    if (selectError) {
        std::fprintf(stderr, "mapped_window: cannot watch the root window\n");
        return 2;
    }

    const auto started = Clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[first], nullptr, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "mapped_window: cannot start %s\n", argv[first]);
        return 2;
    }
    const auto deadline = started + kMapTimeout;
    std::optional<Clock::time_point> mapped;
    std::optional<int> exitStatus;
    while (!mapped) {
        const auto event = NextEvent(connection, pid, deadline, exitStatus);
        if (!event)
            break;
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY)
            continue;
        const auto *map = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
        // Tooltips and menus are override-redirect; the program's main window is not.
        if (map->event == screen->root && !map->override_redirect)
            mapped = Clock::now();
    }
    if (exitStatus) {
        std::fprintf(stderr, "mapped_window: %s ended before mapping a window (wait status %d)\n", argv[first],
                     *exitStatus);
        return 3;
    }
    if (!mapped) {
        End(pid);
        std::fprintf(stderr, "mapped_window: no window mapped within %lld s\n",
                     static_cast<long long>(kMapTimeout.count()));
        return 3;
    }
    const double elapsedMs = std::chrono::duration<double, std::milli>(*mapped - started).count();
    std::printf("%.3f", elapsedMs);
    if (settledRss) {
        const auto rss = SettledPeakRssKb(pid);
        std::printf(" %ld", rss.value_or(-1));
    }
    std::printf("\n");
    std::fflush(stdout);
    End(pid);
    xcb_disconnect(connection);
    return 0;
}
