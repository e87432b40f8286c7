#pragma once

#include "shell/app.hpp"

namespace mivora {

// Assembles the application and enters the event loop. Never returns.
[[noreturn]] void run();

// The set-up hook: creates both windows and starts the fallback thread.
shell::Expected<void> setup(shell::App& app);

}  // namespace mivora
