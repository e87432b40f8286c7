#pragma once

#include <functional>
#include <string>

#include "shell/core/invoke.hpp"

namespace shell {
struct AppState;
}

namespace shell::gtk {

// One call of a host command as its group sees it. Runs on the event-loop thread.
struct CommandCall {
    AppState& state;
    const Invocation& invocation;
    const Caller& caller;
};

using HostCommand = std::function<void(const CommandCall&, ResponderPtr)>;
using CommandRegistrar = std::function<void(std::string, HostCommand)>;

void register_app_commands(const CommandRegistrar& add);
void register_window_commands(const CommandRegistrar& add);

}  // namespace shell::gtk
