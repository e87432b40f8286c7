#pragma once

#include <cstddef>
#include <functional>

#include "shell/core/error.hpp"

namespace shell {

// Runs `body` on a new thread with exactly `stack_bytes` of stack and waits for it.
Expected<void> run_on_thread_with_stack(std::size_t stack_bytes, std::function<void()> body);

// Starts a detached thread with the default stack size; nobody waits for it.
Expected<void> spawn_detached(std::function<void()> body);

}  // namespace shell
