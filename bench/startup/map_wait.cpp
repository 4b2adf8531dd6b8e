// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a command and reports how long it takes to map its first top-level window, and the
// command's peak resident set size, then ends the command.
//
// Usage: tailsum_map_wait [--timeout-ms N] [--settle-ms N] -- COMMAND [ARG...]
// Prints "map_ms=<milliseconds> max_rss_kib=<KiB>" on stdout.
// Exit status: 0 mapped, 1 usage or X error, 2 the command ended before mapping, 3 timeout.
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <span>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

struct Options {
    int timeoutMs = 20000;
    int settleMs = 0;
    // A view into argv, not a copy. execvp needs a null pointer after the last word, which argv
    // itself supplies because the command runs to its end.
    std::span<char*> command;
};

// XCB hands out replies, events and errors allocated with malloc, so they must go back through
// free and not delete.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

// Only prints and exits. Once the command is running, callers must call EndGroup first or it would
// be left behind.
[[noreturn]] void Fail(int status, const char* what) {
    std::fprintf(stderr, "tailsum_map_wait: %s\n", what);
    std::exit(status);
}

// The whole text must be a number that fits an int: "500" passes, while "", "500ms" and "-1" give
// nullopt.
std::optional<int> ParseMs(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

Options ParseOptions(std::span<char*> args) {
    Options options;
    std::size_t i = 0;
    for (; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") {
            ++i;
            break;
        }
        int* target = arg == "--timeout-ms"  ? &options.timeoutMs
                      : arg == "--settle-ms" ? &options.settleMs
                                             : nullptr;
        // The first word that is not a known option starts the command, so "--" may be left out:
        // "--settle-ms 200 app -x" runs "app -x".
        if (target == nullptr || i + 1 == args.size()) {
            break;
        }
        const std::optional<int> value = ParseMs(args[++i]);
        if (!value) {
            Fail(1, "milliseconds must be a non-negative integer");
        }
        *target = *value;
    }
    options.command = args.subspan(i);
    if (options.command.empty()) {
        Fail(1, "usage: tailsum_map_wait [--timeout-ms N] [--settle-ms N] -- COMMAND [ARG...]");
    }
    return options;
}

// Passing 0 for only_if_exists makes the server create a missing atom, so XCB_ATOM_NONE here means
// the request itself failed.
xcb_atom_t InternAtom(xcb_connection_t* connection, std::string_view name) {
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<pid_t> WindowPid(xcb_connection_t* connection, xcb_window_t window,
                               xcb_atom_t netWmPid) {
    if (netWmPid == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, netWmPid, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    // Accepts exactly one 32-bit item, four bytes long; a window without the property has format 0
    // and ends here too.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) {
        return std::nullopt;
    }
    return static_cast<pid_t>(*static_cast<std::uint32_t*>(xcb_get_property_value(reply.get())));
}

std::optional<pid_t> ParentPid(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return std::nullopt;
    }
    // The command name in parentheses may hold blanks, so the fields start after the last ')'.
    const std::size_t close = line.rfind(')');
    // In "42 (my (app)) S 7 1", the last ')' is followed by a blank, the one-letter state and
    // another blank, so the parent's number starts four bytes after it. The check makes sure that
    // there is a byte to read there.
    if (close == std::string::npos || close + 4 >= line.size()) {
        return std::nullopt;
    }
    pid_t parent = 0;
    const char* first = line.data() + close + 4; // past ") S "
    if (std::from_chars(first, line.data() + line.size(), parent).ec != std::errc{}) {
        return std::nullopt;
    }
    return parent;
}

bool IsSelfOrDescendant(pid_t pid, pid_t ancestor) {
    // Climbs one parent at a time, beginning with the process itself. It gives up at process 1, or
    // when a process on the way has gone and its parent can't be read.
    for (std::optional<pid_t> p = pid; p && *p > 1; p = ParentPid(*p)) {
        if (*p == ancestor) {
            return true;
        }
    }
    return false;
}

// Waits until the child has ended (without reaping it), or the time is up.
bool WaitExited(int pidfd, int timeoutMs) {
    // A pidfd becomes readable when its process ends, and polling it leaves the exit status for a
    // later wait.
    pollfd fd{.fd = pidfd, .events = POLLIN, .revents = 0};
    int ready = 0;
    do {
        // A signal restarts the wait with the full timeout.
        ready = poll(&fd, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
}

void EndGroup(pid_t child) {
    // The negative number addresses the whole process group. The child has not been reaped before
    // this, so its number can't have passed to another process.
    kill(-child, SIGKILL);
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const Options options = ParseOptions(std::span(argv + 1, static_cast<std::size_t>(argc - 1)));

    int screenNumber = 0;
    // Never returns null; a failed connection shows only in the error check. The screen number
    // comes from DISPLAY and picks the root window below.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        Fail(1, "cannot connect to the X display named by DISPLAY");
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // The check is a round trip, so the server is watching before the command starts.
    if (std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(
            connection,
            xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask)));
        error) {
        Fail(1, "cannot watch the root window");
    }
    const xcb_atom_t netWmPid = InternAtom(connection, "_NET_WM_PID");
    const int xcbFd = xcb_get_file_descriptor(connection);
    // Keeps the command from inheriting the X connection across exec.
    fcntl(xcbFd, F_SETFD, FD_CLOEXEC);

    // Taken before the fork, so creating the process and loading the program count towards the
    // result.
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        Fail(1, "fork failed");
    }
    if (child == 0) {
        // Its own process group, so a timeout can end whatever the command started.
        setpgid(0, 0);
        execvp(options.command[0], options.command.data());
        std::fprintf(stderr, "tailsum_map_wait: cannot run %s: %s\n", options.command[0],
                     std::strerror(errno));
        // Leaves without running the parent's exit handlers or flushing its copied stdio buffers.
        // The parent then sees a command that ended before mapping.
        _exit(127);
    }
    // Done on both sides of the fork, so the group exists before EndGroup may signal it, whichever
    // process runs first.
    setpgid(child, child);
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    if (pidfd < 0) {
        EndGroup(child);
        Fail(1, "pidfd_open failed");
    }

    const Clock::time_point deadline = start + std::chrono::milliseconds(options.timeoutMs);
    std::optional<xcb_window_t> mapped;
    Clock::time_point mappedAt;
    bool ended = false;
    while (!mapped) {
        // The queue must be emptied before sleeping in poll: XCB may already have read events from
        // the socket, which would then not show as readable.
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const XcbReply<xcb_generic_event_t> owned(event);
            // The top bit only marks events sent by another client, so it is masked off before
            // comparing.
            if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) {
                continue;
            }
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            // Override-redirect windows, such as menus and tooltips, bypass the window manager and
            // do not count as the command's window.
            if (map->event == root && !map->override_redirect) {
                mappedAt = Clock::now();
                mapped = map->window;
                break;
            }
        }
        if (mapped) {
            break;
        }
        // Only now, so that a map the server sent before the command ended still counts.
        if (ended) {
            EndGroup(child);
            Fail(2, "the command ended before mapping a window");
        }
        if (xcb_connection_has_error(connection)) {
            EndGroup(child);
            Fail(1, "lost the X connection");
        }
        // Rounded up, so 0.4 ms left becomes a wait of 1 ms and not an early timeout.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            EndGroup(child);
            Fail(3, "timed out before a window was mapped");
        }
        // Waits for the X connection and the child together, so either a map or an early end wakes
        // the loop. After an interrupting signal both revents stay 0 and the time left is worked
        // out again.
        std::array<pollfd, 2> fds{{{.fd = xcbFd, .events = POLLIN, .revents = 0},
                                   {.fd = pidfd, .events = POLLIN, .revents = 0}}};
        if (poll(fds.data(), fds.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) {
            EndGroup(child);
            Fail(1, "poll failed");
        }
        ended = (fds[1].revents & POLLIN) != 0;
    }

    // Memory touched by the first paint comes after the map; a settle time lets it count.
    if (options.settleMs > 0 && WaitExited(pidfd, options.settleMs)) {
        EndGroup(child);
        Fail(2, "the command ended while settling");
    }

    // A wrapper such as time(1) reports only when its own child ends, so end the window's owner.
    pid_t target = child;
    if (const std::optional<pid_t> owner = WindowPid(connection, *mapped, netWmPid);
        owner && IsSelfOrDescendant(*owner, child)) {
        // The window's process number is whatever its client wrote there, so it is used only if
        // that process descends from the command; otherwise the signal goes to the child.
        target = *owner;
    }
    kill(target, SIGTERM);
    if (!WaitExited(pidfd, 5000)) {
        std::fputs("tailsum_map_wait: the command ignored SIGTERM; killing it\n", stderr);
        // Takes the whole group, so the wait below can't hang on a command that ignores SIGTERM.
        kill(-child, SIGKILL);
    }
    int status = 0;
    rusage usage{};
    // Reaps the child and collects its usage in one call. The peak is the largest single process
    // among the child and the descendants it waited for, not their sum, so a wrapper does not hide
    // the program's figure.
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    close(pidfd);
    xcb_disconnect(connection);

    // Uses the moment the map event was read, so settling and shutdown add nothing to map_ms.
    // Linux gives ru_maxrss in KiB already.
    std::printf("map_ms=%.2f max_rss_kib=%ld\n", Milliseconds(mappedAt - start).count(),
                usage.ru_maxrss);
    return 0;
}
