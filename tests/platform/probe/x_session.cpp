/*
 * Starts and ends child processes for platform tests through GSubprocess. XSession starts Xvfb and
 * learns its display number from a pipe the server writes to. It then starts openbox on that
 * display and polls for a marker file that openbox's start-up command creates. run_to_end starts
 * one program with a given environment, collects its standard output on a private main loop, and
 * uses a timeout source to kill it after a guard time. ChildProcess owns each started process;
 * when destroyed it sends SIGTERM and waits, so a constructor that throws partway still ends what
 * it already started.
 */
#include "x_session.hpp"

#include <glib-unix.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <stdexcept>
#include <thread>

namespace probe {

namespace {

using shell::gtk::GErrorPtr;
using shell::gtk::GObjectPtr;

// Deleter that calls the GLib unref function given as a template argument, so the unique_ptr
// aliases below store no function pointer.
template <class T, void (*Release)(T*)>
struct Releaser {
    void operator()(T* handle) const { Release(handle); }
};
using MainContextPtr = std::unique_ptr<GMainContext, Releaser<GMainContext, g_main_context_unref>>;
using MainLoopPtr = std::unique_ptr<GMainLoop, Releaser<GMainLoop, g_main_loop_unref>>;
using SourcePtr = std::unique_ptr<GSource, Releaser<GSource, g_source_unref>>;

// Makes a context the thread's default for as long as it lives.
class ThreadDefaultContext {
public:
    ThreadDefaultContext() : context_(g_main_context_new()) {
        // GIO async calls made on this thread while the object lives dispatch their callbacks on
        // this context, which run_to_end relies on.
        g_main_context_push_thread_default(context_.get());
    }
    ThreadDefaultContext(const ThreadDefaultContext&) = delete;
    ThreadDefaultContext& operator=(const ThreadDefaultContext&) = delete;
    // The context is popped here, before context_ unrefs it, because members are destroyed after
    // the destructor body.
    ~ThreadDefaultContext() { g_main_context_pop_thread_default(context_.get()); }
    GMainContext* get() const { return context_.get(); }

private:
    MainContextPtr context_;
};

// The pointers borrow from texts, so the result is usable only while texts lives unchanged; the
// trailing nullptr ends the array as GLib's argv and environ arrays require.
std::vector<const char*> c_strings(const std::vector<std::string>& texts) {
    std::vector<const char*> out;
    for (const std::string& text : texts) out.push_back(text.c_str());
    out.push_back(nullptr);
    return out;
}

ChildProcess spawn(GSubprocessLauncher* launcher, const std::vector<std::string>& argv) {
    GError* raw = nullptr;
    const auto args = c_strings(argv);
    auto process = GObjectPtr<GSubprocess>::adopt(
        g_subprocess_launcher_spawnv(launcher, const_cast<const char* const*>(args.data()), &raw));
    GErrorPtr error(raw);
    // On failure GLib sets raw, so error->message names the cause, as in "cannot start Xvfb: …".
    if (!process) throw std::runtime_error("cannot start " + argv[0] + ": " + error->message);
    return ChildProcess(std::move(process));
}

// Reads the display number Xvfb writes to -displayfd once it accepts connections.
std::string read_display_number(int fd) {
    // Reads one byte at a time until a newline, or until read returns 0 or fails; end of file
    // before any digit means Xvfb exited.
    std::string number;
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') number += c;
    ::close(fd);
    if (number.empty()) throw std::runtime_error("Xvfb ended without naming its display");
    return number;
}

}  // namespace

ChildProcess::ChildProcess(GObjectPtr<GSubprocess> process) : process_(std::move(process)) {}

ChildProcess::~ChildProcess() {
    // Empty for default-constructed objects, such as XSession members not yet assigned.
    if (!process_) return;
    g_subprocess_send_signal(process_.get(), SIGTERM);
    g_subprocess_wait(process_.get(), nullptr, nullptr);
}

XSession::XSession(const std::filesystem::path& work_dir) {
    int fds[2];
    // Close-on-exec keeps both ends out of the children, except the write end handed over
    // explicitly below.
    if (!g_unix_open_pipe(fds, FD_CLOEXEC, nullptr)) throw std::runtime_error("cannot make a pipe");
    {
        auto launcher = GObjectPtr<GSubprocessLauncher>::adopt(
            g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_SILENCE));
        // The child gets the write end as its descriptor 3, matching "-displayfd 3".
        g_subprocess_launcher_take_fd(launcher.get(), fds[1], 3);
        server_ = spawn(launcher.get(), {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24",
                                         "-nolisten", "tcp"});
    }  // the launcher closes our copy of the pipe's write end, so a dead server means EOF
    // Blocks until Xvfb writes its number; if this throws, the already assigned server_ is
    // destroyed and so terminated.
    display_ = ":" + read_display_number(fds[0]);

    const std::filesystem::path ready = work_dir / "window-manager-ready";
    auto launcher = GObjectPtr<GSubprocessLauncher>::adopt(
        g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_SILENCE));
    g_subprocess_launcher_setenv(launcher.get(), "DISPLAY", display_.c_str(), TRUE);
    window_manager_ =
        spawn(launcher.get(), {"openbox", "--sm-disable", "--startup", "touch " + ready.string()});
    // openbox runs its start-up command once it manages the screen.
    for (int i = 0; i < 600 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop above waits at most 600 × 50 ms, about 30 seconds; throwing here destroys
    // window_manager_ first, then server_.
    if (!std::filesystem::exists(ready)) throw std::runtime_error("openbox did not start");
}

RunOutcome run_to_end(const std::vector<std::string>& argv, const std::vector<std::string>& environ,
                      unsigned guard_seconds) {
    // Only standard output is piped, so the communicate call below collects just that.
    auto launcher = GObjectPtr<GSubprocessLauncher>::adopt(
        g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDOUT_PIPE));
    const auto env = c_strings(environ);
    g_subprocess_launcher_set_environ(launcher.get(), const_cast<char**>(env.data()));
    ChildProcess child = spawn(launcher.get(), argv);

    // Shared with both callbacks through a pointer; it lives on this stack frame until the loop
    // has stopped and the guard is destroyed.
    struct Run {
        GMainLoop* loop;
        GSubprocess* process;
        RunOutcome outcome;
    };
    const ThreadDefaultContext context;
    const MainLoopPtr loop(g_main_loop_new(context.get(), FALSE));
    Run run{loop.get(), child.get(), {}};

    // Completes after the process ends and its output is read, then quits the loop; output is kept
    // only when a string came back.
    g_subprocess_communicate_utf8_async(
        child.get(), nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* r = static_cast<Run*>(data);
            char* out = nullptr;
            g_subprocess_communicate_utf8_finish(G_SUBPROCESS(source), result, &out, nullptr,
                                                 nullptr);
            const shell::gtk::GCharPtr owned(out);
            if (owned) r->outcome.output = owned.get();
            g_main_loop_quit(r->loop);
        },
        &run);
    // After guard_seconds the guard kills the child; its pipe then closes, so the communicate
    // callback still runs and quits the loop.
    const SourcePtr guard(g_timeout_source_new_seconds(guard_seconds));
    g_source_set_callback(
        guard.get(),
        [](gpointer data) -> gboolean {
            auto* r = static_cast<Run*>(data);
            r->outcome.killed_by_guard = true;
            g_subprocess_force_exit(r->process);
            return G_SOURCE_REMOVE;
        },
        &run, nullptr);
    g_source_attach(guard.get(), context.get());
    g_main_loop_run(loop.get());
    // Destroying the guard keeps it from firing later against a finished run.
    g_source_destroy(guard.get());

    g_subprocess_wait(child.get(), nullptr, nullptr);
    // exit_status keeps its -1 default unless the child exited normally.
    run.outcome.exited = g_subprocess_get_if_exited(child.get()) == TRUE;
    if (run.outcome.exited) run.outcome.exit_status = g_subprocess_get_exit_status(child.get());
    return run.outcome;
}

}  // namespace probe
