// Time from process start to the map window being mapped on the screen, and to its first
// paint, against a bare Qt window started the same way, alternately, on a private Xvfb
// display. A second yardstick, the bare window with one label, shows what setting up the
// fonts alone costs.

#include <benchmark/benchmark.h>

#include <xcb/damage.h>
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

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Starts args[0] with the given arguments and returns its process id, or -1 on failure.
// posix_spawn does not search PATH, so args[0] has to be a path, and args must not be empty. The
// pointer arrays borrow the strings' storage, which the caller's vectors keep alive during the
// call.
pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &extraEnv)
{
    std::vector<char *> argv;
    argv.reserve(args.size() + 1);
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    // Both arrays are passed without a length; the null pointer marks their end.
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
    const int failed = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    // posix_spawn returns an error number instead of setting errno; -1 is a value that stop()
    // passes over.
    return failed ? -1 : pid;
}

void stop(pid_t pid)
{
    // kill() gives 0 and -1 a wider meaning, the own process group and every process it may
    // signal, so a failed spawn must not get that far.
    if (pid <= 0)
        return;
    // SIGKILL cannot be caught, so the blocking wait that follows comes to an end, and it leaves
    // no zombie behind.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A private X server; -displayfd reports a free display once it accepts clients.
class XServer
{
public:
    // On failure display stays empty, which is what the caller tests.
    XServer()
    {
        // A plain pipe, without close-on-exec: the server inherits the write end under the same
        // number that it is given as an argument.
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                     "1280x800x24", "-nolisten", "tcp"},
                    {});
        // With this copy open, a server that dies early would never cause an end of file, and the
        // loop below would wait for its timeout.
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        // Reads up to the newline, waiting at most ten seconds for each byte; "99" and a newline
        // give the display ":99".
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

// Watches the root window for top-level windows being created and mapped, and each of them
// for its first drawing: Qt's windows have no background, so the first damage is a paint.
class MapWatcher
{
public:
    // Sets ok as its last step, so each early return leaves it false; waitForFirstPaint() may be
    // called only when it is true.
    explicit MapWatcher(const std::string &display)
    {
        connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection))
            return;
        const xcb_query_extension_reply_t *damage =
            xcb_get_extension_data(connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        // The server assigns extension event codes at run time, so the type to compare with is the
        // extension's base plus the offset.
        damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // The extension expects the version to be negotiated before its other requests. The reply
        // is awaited but its content is not needed, so it is freed at once.
        free(xcb_damage_query_version_reply(connection,
                                            xcb_damage_query_version(connection,
                                                                     XCB_DAMAGE_MAJOR_VERSION,
                                                                     XCB_DAMAGE_MINOR_VERSION),
                                            nullptr));
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // On the root this mask reports the root's direct children only, which leaves out the
        // widgets' windows nested inside a top-level window.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection);
        ok = true;
    }
    // xcb_connect returns an object to be released even when the connection failed, so this does
    // not depend on ok.
    ~MapWatcher() { xcb_disconnect(connection); }

    // Both moments are read from this process's clock when the event is taken from the queue, so
    // they can be compared with the start time.
    struct Start
    {
        Clock::time_point mapped;
        Clock::time_point painted;
    };

    /// Waits for the next top-level map and that window's first paint; nothing on a timeout
    /// or a dead child.
    std::optional<Start> waitForFirstPaint(pid_t child)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
        pollfd x{xcb_get_file_descriptor(connection), POLLIN, 0};
        std::optional<Start> start;
        xcb_window_t window = XCB_NONE;
        bool painted = false;
        // Each round empties the event queue, then looks whether the child has ended, then sleeps
        // until more arrives.
        while (Clock::now() < deadline && !painted) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
                const Clock::time_point now = Clock::now();
                // The top bit marks events sent by another client; without it the plain type is
                // left.
                const uint8_t type = event->response_type & 0x7f;
                // The damage object is attached at creation, before the window is mapped, so that
                // the first drawing is not missed. At this level a report comes when the damage
                // turns from empty to non-empty, and as nothing here subtracts it, each window
                // reports once.
                if (type == XCB_CREATE_NOTIFY) {
                    const auto *created = reinterpret_cast<xcb_create_notify_event_t *>(event);
                    const xcb_damage_damage_t damage = xcb_generate_id(connection);
                    xcb_damage_create(connection, damage, created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    damages.push_back(damage);
                    // Requests wait in a local buffer; unsent, this one could reach the server
                    // after the paint it should report.
                    xcb_flush(connection);
                } else if (type == XCB_MAP_NOTIFY && !start) {
                    const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                    // Override-redirect windows, such as menus and tooltips, do not count as the
                    // program's window.
                    if (!map->override_redirect) {
                        // painted gets the map time only to fill the field; the result is returned
                        // only once the paint has replaced it.
                        start = Start{now, now};
                        window = map->window;
                    }
                } else if (type == damageEvent && start) {
                    const auto *damage = reinterpret_cast<xcb_damage_notify_event_t *>(event);
                    // Other windows are watched too, so the damage has to belong to the one whose
                    // map was timed.
                    if (damage->drawable == window) {
                        start->painted = now;
                        painted = true;
                    }
                }
                // xcb hands over each event as allocated memory that the caller has to free.
                free(event);
            }
            if (waitpid(child, nullptr, WNOHANG) == child)
                break;
            // An event ends the sleep at once, so the 50 ms do not blur the times; they limit how
            // late a dead child is noticed.
            if (!painted)
                poll(&x, 1, 50);
        }
        // Runs on success and failure alike, so that the next start begins with no watched
        // windows.
        for (const xcb_damage_damage_t damage : damages)
            xcb_damage_destroy(connection, damage);
        damages.clear();
        xcb_flush(connection);
        if (!painted)
            return std::nullopt;
        return start;
    }

    bool ok = false;

private:
    xcb_connection_t *connection = nullptr;
    uint8_t damageEvent = 0;
    std::vector<xcb_damage_damage_t> damages;
};

// Copies a program into a private folder, so that its settings file stays there.
std::string privateCopy(const fs::path &program, const fs::path &folder)
{
    // The filesystem calls here throw on failure; an older copy is overwritten.
    fs::create_directories(folder);
    const fs::path copy = folder / program.filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

struct StartSeconds
{
    double mapped = 0;
    double painted = 0;
};

// Times one start. The clock is read before the spawn, so creating the process counts. The program
// is killed whether or not it painted, so that it does not run beside the next one.
std::optional<StartSeconds> startSeconds(const std::vector<std::string> &command,
                                         const std::vector<std::string> &env, MapWatcher &watcher)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn(command, env);
    const std::optional<MapWatcher::Start> seen =
        pid > 0 ? watcher.waitForFirstPaint(pid) : std::nullopt;
    stop(pid);
    if (!seen)
        return std::nullopt;
    const auto seconds = [start](Clock::time_point t) {
        return std::chrono::duration<double>(t - start).count();
    };
    return StartSeconds{seconds(seen->mapped), seconds(seen->painted)};
}

// Takes a copy, as it sorts, and needs at least one value.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    // Of 1, 2, 3 and 10 middle is 2, so the result is (2 + 3) / 2 = 2.5; of three values it is the
    // one at index 1.
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartUpAgainstBareWindow(benchmark::State &state)
{
    // Declared before the watcher and so destroyed after it: the connection is closed while the
    // server still runs.
    XServer server;
    if (server.display.empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    MapWatcher watcher(server.display);
    if (!watcher.ok) {
        state.SkipWithError("cannot connect to Xvfb, or it has no DAMAGE extension");
        return;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("bench_map_startup." + std::to_string(getpid()));
    const std::vector<std::string> map{privateCopy(MAP_PROGRAM, folder / "map")};
    const std::vector<std::string> bare{privateCopy(BARE_PROGRAM, folder / "bare")};
    // The same copied program as bare, so the two differ by the argument alone.
    const std::vector<std::string> label{bare.front(), "label"};
    const std::vector<std::string> env{"DISPLAY=" + server.display, "QT_QPA_PLATFORM=xcb",
                                       "XDG_RUNTIME_DIR=" + folder.string()};
    // Replaces the mode with 0700, which the XDG base directory specification demands of a runtime
    // directory.
    fs::permissions(folder, fs::perms::owner_all);

    // Warm the file caches and let the map window write its settings file once.
    startSeconds(bare, env, watcher);
    startSeconds(map, env, watcher);

    std::vector<StartSeconds> bareTimes;
    std::vector<StartSeconds> labelTimes;
    std::vector<StartSeconds> mapTimes;
    for (auto _ : state) {
        const std::optional<StartSeconds> b = startSeconds(bare, env, watcher);
        const std::optional<StartSeconds> l = startSeconds(label, env, watcher);
        const std::optional<StartSeconds> m = startSeconds(map, env, watcher);
        // A round is stored whole or not at all, so the three vectors keep the same length.
        if (!b || !l || !m) {
            state.SkipWithError("a window did not come up");
            break;
        }
        bareTimes.push_back(*b);
        labelTimes.push_back(*l);
        mapTimes.push_back(*m);
        // Only the map window's time to being mapped becomes the benchmark's own figure; the other
        // two programs appear in the counters.
        state.SetIterationTime(m->mapped);
    }
    // Medians, as other work on the machine lengthens single starts.
    const auto medianOf = [](const std::vector<StartSeconds> &times, double StartSeconds::*part) {
        // The member pointer picks which of the two times is collected, so one helper serves all
        // six medians.
        std::vector<double> values;
        values.reserve(times.size());
        for (const StartSeconds &t : times)
            values.push_back(t.*part);
        return median(values);
    };
    // As the vectors grow together, this test covers the other two as well and keeps median() from
    // an empty list.
    if (!mapTimes.empty()) {
        const double bareMapped = medianOf(bareTimes, &StartSeconds::mapped);
        const double labelMapped = medianOf(labelTimes, &StartSeconds::mapped);
        const double mapMapped = medianOf(mapTimes, &StartSeconds::mapped);
        const double barePainted = medianOf(bareTimes, &StartSeconds::painted);
        const double labelPainted = medianOf(labelTimes, &StartSeconds::painted);
        const double mapPainted = medianOf(mapTimes, &StartSeconds::painted);
        state.counters["bare_ms"] = 1000 * bareMapped;
        state.counters["map_ms"] = 1000 * mapMapped;
        // Above 1 the map window is the slower: 0.3 s against 0.2 s gives 1.5.
        state.counters["ratio"] = mapMapped / bareMapped;
        state.counters["label_ms"] = 1000 * labelMapped;
        state.counters["ratio_to_label"] = mapMapped / labelMapped;
        state.counters["bare_paint_ms"] = 1000 * barePainted;
        state.counters["map_paint_ms"] = 1000 * mapPainted;
        state.counters["paint_ratio"] = mapPainted / barePainted;
        state.counters["label_paint_ms"] = 1000 * labelPainted;
        state.counters["paint_ratio_to_label"] = mapPainted / labelPainted;
    }
    // By now every program started from this folder has been stopped.
    fs::remove_all(folder);
}

} // namespace

// The fixed count gives 20 rounds of three starts, 60 besides the two for warming up. Manual time
// makes the library use the value set in each round instead of its own clock, which would include
// all three programs.
BENCHMARK(BM_StartUpAgainstBareWindow)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
