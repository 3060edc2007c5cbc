// Time from process start to the map window being mapped on the screen, against a bare Qt
// window started the same way, alternately, on a private Xvfb display. A second yardstick,
// the bare window with one label, shows what setting up the fonts alone costs.

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of this variable to the program.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Starts a program with this process's environment and the extra entries; returns its process id,
// or -1 on failure. The pointer arrays borrow the strings of args and extraEnv, which outlive the
// call, and both end in the null pointer that posix_spawn needs.
pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &extraEnv)
{
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (char **e = environ; *e; ++e)
        envp.push_back(*e);
    for (const std::string &e : extraEnv)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    // Their diagnostics would drown the results.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and looks for no program in
    // PATH, so args[0] must be a path.
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    return failed ? -1 : pid;
}

// Kills a child and waits for it, so that no zombie is left behind. The test matters: kill() with
// 0 or -1 would signal a whole group of processes.
void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server; -displayfd reports a free display once it accepts clients.
class XServer
{
public:
    XServer()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        // The write end of the pipe has no close-on-exec flag, so the server inherits it under the
        // same number that is passed as text.
        pid = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     "1280x800x24", "-nolisten", "tcp"},
                    {});
        // With this copy closed, read() meets the end of the pipe if the server dies, instead of
        // waiting on.
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        // Reads up to the newline: "7\n" becomes the display ":7". The ten seconds hold for each
        // wait, not for the whole number. On a timeout or an early end without digits, display
        // stays empty, which the benchmark takes as failure.
        while (poll(&ready, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (!number.empty())
            display = ":" + number;
    }
    ~XServer() { stop(pid); }

    pid_t pid = -1;
    std::string display;
};

// Watches the root window for top-level windows being mapped.
class MapWatcher
{
public:
    explicit MapWatcher(const std::string &display)
    {
        // xcb_connect never returns null; a failed connection is an object in an error state,
        // which the destructor must still release.
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        // Sends the request before any program is started; left in the buffer, it could reach the
        // server after the window was mapped.
        xcb_flush(connection);
        ok = true;
    }
    ~MapWatcher() { xcb_disconnect(connection); }

    /// Waits for the next top-level map; false on a timeout or a dead child.
    bool waitForMap(pid_t child)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        pollfd x{xcb_get_file_descriptor(connection), POLLIN, 0};
        while (Clock::now() < deadline) {
            // Events that xcb has already read sit in its own queue, where poll() on the socket
            // cannot see them, so the queue is emptied before each wait.
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                // The mask drops the top bit, which marks events sent by another client. Windows
                // with override_redirect, such as menus and tooltips, do not count.
                const bool mapped =
                    (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                    !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
                free(event);
                if (mapped)
                    return true;
            }
            // With WNOHANG the result is 0 while the child still runs, and its id once it has
            // ended.
            if (waitpid(child, nullptr, WNOHANG) == child)
                return false;
            // An event ends the wait at once, so the 50 ms do not coarsen the measured time; they
            // only bound how late a dead child or the deadline is noticed.
            poll(&x, 1, 50);
        }
        return false;
    }

    bool ok = false;

private:
    xcb_connection_t *connection = nullptr;
};

// Copies a program into a private folder, so that its settings file stays there.
std::string privateCopy(const fs::path &program, const fs::path &folder)
{
    fs::create_directories(folder);
    const fs::path copy = folder / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

// Time from just before the spawn until the window is mapped, or nothing if that fails. The clock
// is read before stop(), so ending the program is not counted.
std::optional<double> startSeconds(const std::vector<std::string> &command,
                                   const std::vector<std::string> &env, MapWatcher &watcher)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(command, env);
    const bool mapped = pid > 0 && watcher.waitForMap(pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stop(pid);
    if (!mapped)
        return std::nullopt;
    return seconds;
}

// Sorts its own copy, so the caller's order is kept. The list must not be empty. {3, 1, 2} gives
// 2, and {4, 1, 3, 2} gives 2.5.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartUpAgainstBareWindow(benchmark::State &state)
{
    XServer server;
    if (server.display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // Declared after the server, so it is destroyed first and disconnects while the server still
    // runs.
    MapWatcher watcher(server.display);
    if (!watcher.ok) {
        state.SkipWithError("cannot connect to Xvfb");
        return;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("bench_map_startup." + std::to_string(getpid()));
    const std::vector<std::string> map{privateCopy(MAP_PROGRAM, folder / "map")};
    const std::vector<std::string> bare{privateCopy(BARE_PROGRAM, folder / "bare")};
    const std::vector<std::string> label{bare.front(), "label"};
    const std::vector<std::string> env{"DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb",
                                       "XDG_RUNTIME_DIR=" + folder.string()};
    // A runtime directory must be open to its owner alone. The folder exists by now, as
    // privateCopy has created it.
    fs::permissions(folder, fs::perms::owner_all);

    // Warm the file caches and let the map window write its settings file once.
    startSeconds(bare, env, watcher);
    startSeconds(map, env, watcher);

    std::vector<double> bareTimes;
    std::vector<double> labelTimes;
    std::vector<double> mapTimes;
    for (auto _ : state) {
        // The three programs take turns within each pass, so that a slow spell of the machine
        // falls on all of them alike.
        const std::optional<double> b = startSeconds(bare, env, watcher);
        const std::optional<double> l = startSeconds(label, env, watcher);
        const std::optional<double> m = startSeconds(map, env, watcher);
        if (!b || !l || !m) {
            state.SkipWithError("a window did not come up");
            break;
        }
        bareTimes.push_back(*b);
        labelTimes.push_back(*l);
        mapTimes.push_back(*m);
        // Only the map window's time is reported as the benchmark's own; the two yardsticks appear
        // as counters.
        state.SetIterationTime(*m);
    }
    // Medians, as other work on the machine lengthens single starts.
    if (!mapTimes.empty()) {
        const double bareMedian = median(bareTimes);
        const double mapMedian = median(mapTimes);
        state.counters["bare_ms"] = 1000 * bareMedian;
        state.counters["map_ms"] = 1000 * mapMedian;
        // A map window that takes 100 ms against 50 ms for the bare one gives a ratio of 2.
        state.counters["ratio"] = mapMedian / bareMedian;
        state.counters["label_ms"] = 1000 * median(labelTimes);
        state.counters["ratio_to_label"] = mapMedian / median(labelTimes);
    }
    fs::remove_all(folder);
}

} // namespace

BENCHMARK(BM_StartUpAgainstBareWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
