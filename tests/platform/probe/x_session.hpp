#pragma once

#include <gio/gio.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gobject_ptr.hpp"

namespace probe {

// A process the test started; ended by its own PID (SIGTERM, then waited for) when dropped.
class ChildProcess {
public:
    ChildProcess() = default;
    explicit ChildProcess(shell::gtk::GObjectPtr<GSubprocess> process);
    ChildProcess(ChildProcess&&) = default;
    ChildProcess& operator=(ChildProcess&&) = default;
    ~ChildProcess();

    GSubprocess* get() const { return process_.get(); }

private:
    shell::gtk::GObjectPtr<GSubprocess> process_;
};

// An X server of the test's own (Xvfb, one 1280x1024 screen, on a display it picks itself)
// with openbox managing it. Throws std::runtime_error when either cannot be started.
class XSession {
public:
    explicit XSession(const std::filesystem::path& work_dir);

    const std::string& display() const { return display_; }

private:
    // Declared in start order, so the window manager ends before the server.
    ChildProcess server_;
    ChildProcess window_manager_;
    std::string display_;
};

// What a program wrote to standard output and how it ended.
struct RunOutcome {
    std::string output;
    bool exited = false;  // false when it was killed or died by a signal
    int exit_status = -1;
    bool killed_by_guard = false;
};

// Runs a program with the given environment to its end. A program still running after
// `guard_seconds` is killed, so a hanging page cannot outlive the test.
RunOutcome run_to_end(const std::vector<std::string>& argv, const std::vector<std::string>& environ,
                      unsigned guard_seconds);

}  // namespace probe
