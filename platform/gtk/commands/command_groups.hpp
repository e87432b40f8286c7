#pragma once

#include <functional>
#include <string>

#include "shell/core/invoke.hpp"

namespace shell {
struct AppState;
}

namespace shell::gtk {

class CommandState;
struct WindowRecord;

// One call of a host command as its group sees it. Runs on the event-loop thread.
struct CommandCall {
    AppState& state;
    CommandState& commands;
    const Invocation& invocation;
    const Caller& caller;

    const json::Value& args() const { return invocation.args; }
};

using HostCommand = std::function<void(const CommandCall&, ResponderPtr)>;
using CommandRegistrar = std::function<void(std::string, HostCommand)>;

// The window named by the optional "label" argument, or the caller's own. Rejects a
// label that is not a string, and one no window has ("window not found: <label>").
Expected<WindowRecord*> target_window(const CommandCall& call);
// The same for web views: every window holds one, under the window's label.
Expected<WindowRecord*> target_webview(const CommandCall& call);

void register_app_commands(const CommandRegistrar& add);
void register_event_commands(const CommandRegistrar& add);
void register_image_commands(const CommandRegistrar& add);
void register_path_commands(const CommandRegistrar& add);
void register_resources_commands(const CommandRegistrar& add);
void register_webview_commands(const CommandRegistrar& add);
void register_window_commands(const CommandRegistrar& add);

}  // namespace shell::gtk
