#pragma once

#include <memory>

#include "shell/core/invoke.hpp"

namespace shell {
struct AppState;
}

namespace shell::gtk {

// Registers the platform's own command groups (app, window, ...) on the router.
void register_host_commands(const std::shared_ptr<AppState>& state, CommandRouter& router);

}  // namespace shell::gtk
