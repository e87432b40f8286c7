#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/context.hpp"
#include "shell/core/error.hpp"
#include "shell/plugin.hpp"
#include "shell/types.hpp"

namespace shell {

struct AppState;
class App;

// A reference to a window by label. Dropping it never closes the window. Every operation
// may be called from any thread: on the event-loop thread show and focus take effect at
// once; from other threads they are queued to the event loop in call order. Close is always
// queued.
class Window {
public:
    Window(std::shared_ptr<AppState> state, std::string label);

    const std::string& label() const { return label_; }
    Expected<void> show() const;
    Expected<void> hide() const;
    Expected<void> set_focus() const;
    Expected<void> close() const;

private:
    std::shared_ptr<AppState> state_;
    std::string label_;
};

// Cloneable, thread-safe reference to the running application.
class AppHandle {
public:
    explicit AppHandle(std::shared_ptr<AppState> state);

    // The window with that label, or nothing if it was never created or is closed.
    std::optional<Window> get_window(std::string_view label) const;
    std::vector<std::string> window_labels() const;
    const Context& context() const;

    const std::shared_ptr<AppState>& state() const { return state_; }

private:
    std::shared_ptr<AppState> state_;
};

using PageLoadHook = std::function<void(const Window&, const PageLoadEvent&)>;

// Definition of a window and its web view; build() creates both in one step.
// Must be built on the event-loop thread.
class WindowBuilder {
public:
    WindowBuilder(AppHandle app, std::string label, WebviewUrl url);

    WindowBuilder& title(std::string value);
    WindowBuilder& inner_size(int width, int height);
    WindowBuilder& min_inner_size(int width, int height);
    WindowBuilder& resizable(bool value);
    WindowBuilder& decorations(bool value);
    WindowBuilder& center();
    WindowBuilder& visible(bool value);
    WindowBuilder& always_on_top(bool value);
    WindowBuilder& skip_taskbar(bool value);
    WindowBuilder& background_color(Color value);
    // Whether a first click on an inactive window reaches the page. GTK always passes it
    // through, so this records the wish only.
    WindowBuilder& accept_first_mouse(bool value);
    WindowBuilder& initialization_script(InitScript script);
    WindowBuilder& on_page_load(PageLoadHook hook);

    Expected<Window> build();

    struct Definition {
        std::string label;
        WebviewUrl url;
        std::string title;
        Size inner_size{800, 600};
        std::optional<Size> min_inner_size;
        bool resizable = true;
        bool decorations = true;
        bool center = false;
        bool visible = true;
        bool always_on_top = false;
        bool skip_taskbar = false;
        std::optional<Color> background;
        bool accept_first_mouse = false;
        std::vector<InitScript> scripts;
        PageLoadHook on_page_load;
    };

private:
    AppHandle app_;
    Definition def_;
};

using SetupHook = Expected<void> (*)(App&);

enum class RunEvent { ExitRequested, Exit };
using RunEventHandler = std::function<void(RunEvent)>;

class App {
public:
    explicit App(std::shared_ptr<AppState> state) : state_(std::move(state)) {}

    AppHandle handle() const { return AppHandle(state_); }

    // Enters the event loop, calls the set-up hook once it has started, and ends the
    // process with code 0 after the last window has closed.
    [[noreturn]] void run(const RunEventHandler& on_event);

private:
    std::shared_ptr<AppState> state_;
};

class Builder {
public:
    static Builder default_builder();

    Builder& plugin(Plugin plugin);
    Builder& setup(SetupHook hook);

    // Opens the display and prepares the web context, the app-local origin and the
    // command channel. Fails when any of those cannot be had.
    Expected<App> build(Context context);

private:
    Builder() = default;
    std::vector<Plugin> plugins_;
    SetupHook setup_ = nullptr;
};

}  // namespace shell
