/*
 * Records every window, thread and fatal call made by the set-up and reveal code in a shared World
 * instead of touching a display. App, AppHandle, Window and WindowBuilder all hold the same World
 * through shared_ptr, while the static Platform operations reach it through the thread-local
 * current_world, which a test must set first. Failures are switched on through World's flags and
 * its set of failing labels, and spawned thread bodies are stored so the test can run them by
 * hand.
 */
#pragma once

// A recording stand-in for the shell platform, so the host's start-up order and reveal
// hand-over can be checked without a display.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/app.hpp"

namespace fake {

// Shared state of one test: what happened (log), what exists (open windows, definitions, stored
// thread bodies) and which operations should fail.
struct World {
    // Guards log, open_windows and definitions; std::mutex is not recursive, so no method may call
    // record while already holding it.
    std::mutex mutex;
    std::vector<std::string> log;
    std::set<std::string> open_windows;
    std::vector<shell::WindowBuilder::Definition> definitions;
    std::vector<std::function<void()>> threads;
    // Labels whose build() returns an error instead of creating a window.
    std::set<std::string> failing_windows;
    bool url_fails = false;
    bool spawn_fails = false;

    void record(std::string entry) {
        std::lock_guard lock(mutex);
        log.push_back(std::move(entry));
    }
    // Returns a copy taken under the lock, so a test can read it while another thread is still
    // recording.
    std::vector<std::string> entries() {
        std::lock_guard lock(mutex);
        return log;
    }
};

struct FatalError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Window {
public:
    Window(std::shared_ptr<World> world, std::string label)
        : world_(std::move(world)), label_(std::move(label)) {}
    const std::string& label() const { return label_; }
    shell::Expected<void> show() const { return act("show"); }
    shell::Expected<void> set_focus() const { return act("focus"); }
    // record runs before the lock is taken, because record locks the same mutex itself.
    shell::Expected<void> close() const {
        world_->record("close " + label_);
        std::lock_guard lock(world_->mutex);
        world_->open_windows.erase(label_);
        return {};
    }

private:
    shell::Expected<void> act(const std::string& what) const {
        world_->record(what + " " + label_);
        return {};
    }
    std::shared_ptr<World> world_;
    std::string label_;
};

class AppHandle {
public:
    explicit AppHandle(std::shared_ptr<World> world) : world_(std::move(world)) {}
    // Empty when the label is not open, for example after close(); this is how the reveal code
    // skips a missing window.
    std::optional<Window> get_window(std::string_view label) const {
        std::lock_guard lock(world_->mutex);
        if (!world_->open_windows.contains(std::string(label))) return std::nullopt;
        return Window(world_, std::string(label));
    }
    const std::shared_ptr<World>& world() const { return world_; }

private:
    std::shared_ptr<World> world_;
};

// Records the definition it is given, with the same setters as the real builder.
class WindowBuilder {
public:
    WindowBuilder(const AppHandle& app, std::string label, shell::WebviewUrl url) : world_(app.world()) {
        def_.label = std::move(label);
        def_.url = std::move(url);
    }
    WindowBuilder& title(std::string v) { def_.title = std::move(v); return *this; }
    WindowBuilder& inner_size(int w, int h) { def_.inner_size = {w, h}; return *this; }
    WindowBuilder& min_inner_size(int w, int h) { def_.min_inner_size = shell::Size{w, h}; return *this; }
    WindowBuilder& resizable(bool v) { def_.resizable = v; return *this; }
    WindowBuilder& decorations(bool v) { def_.decorations = v; return *this; }
    WindowBuilder& center() { def_.center = true; return *this; }
    WindowBuilder& visible(bool v) { def_.visible = v; return *this; }
    WindowBuilder& always_on_top(bool v) { def_.always_on_top = v; return *this; }
    WindowBuilder& skip_taskbar(bool v) { def_.skip_taskbar = v; return *this; }
    WindowBuilder& background_color(shell::Color v) { def_.background = v; return *this; }
    WindowBuilder& accept_first_mouse(bool v) { def_.accept_first_mouse = v; return *this; }
    WindowBuilder& initialization_script(shell::InitScript s) { def_.scripts.push_back(std::move(s)); return *this; }
    template <class Hook>
    WindowBuilder& on_page_load(Hook hook) {
        hook_ = [hook](const Window& w, const shell::PageLoadEvent& e) { hook(w, e); };
        return *this;
    }

    // A failing label returns before anything is recorded, so the log and the world stay
    // unchanged.
    shell::Expected<Window> build() {
        if (world_->failing_windows.contains(def_.label)) return shell::fail("no window for " + def_.label);
        world_->record("create " + def_.label);
        std::lock_guard lock(world_->mutex);
        world_->open_windows.insert(def_.label);
        world_->definitions.push_back(def_);
        // Only builders given a page-load hook add to hooks(); the splash adds nothing.
        if (hook_) hooks().push_back(hook_);
        return Window(world_, def_.label);
    }

    using Hook = std::function<void(const Window&, const shell::PageLoadEvent&)>;
    // Page-load hooks the set-up attached, in creation order.
    static std::vector<Hook>& hooks() {
        // thread_local, so each test thread keeps its own list; SetupTest clears it in SetUp.
        thread_local std::vector<Hook> attached;
        return attached;
    }

private:
    std::shared_ptr<World> world_;
    shell::WindowBuilder::Definition def_;
    Hook hook_;
};

class App {
public:
    explicit App(std::shared_ptr<World> world) : world_(std::move(world)) {}
    AppHandle handle() const { return AppHandle(world_); }

private:
    std::shared_ptr<World> world_;
};

// The platform's static operations reach the world of the running test through this.
inline std::shared_ptr<World>& current_world() {
    thread_local std::shared_ptr<World> world;
    return world;
}

struct Platform {
    using App = fake::App;
    using AppHandle = fake::AppHandle;
    using Window = fake::Window;
    using WindowBuilder = fake::WindowBuilder;

    static shell::Expected<std::string> parse_url(std::string_view text) {
        current_world()->record("parse " + std::string(text));
        if (current_world()->url_fails) return shell::fail("bad URL");
        return std::string(text);
    }
    static shell::Expected<void> spawn(std::function<void()> body) {
        current_world()->record("spawn");
        if (current_world()->spawn_fails) return shell::fail("no threads");
        // The body is kept, not run; a test calls it later to play the fallback thread
        // synchronously.
        current_world()->threads.push_back(std::move(body));
        return {};
    }
    // Records the duration in nanoseconds and returns at once, with no real delay.
    static void sleep(std::chrono::nanoseconds duration) {
        current_world()->record("sleep " + std::to_string(duration.count()));
    }
    [[noreturn]] static void fatal(std::string_view message) {
        current_world()->record("fatal " + std::string(message));
        // Throwing unwinds out of set_up_windows, so a test can catch FatalError and then inspect
        // the log.
        throw FatalError(std::string(message));
    }
};

}  // namespace fake
