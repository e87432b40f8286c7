/*
 * Plugs the shell library into set_up_windows: the four type names plus static parse_url, spawn,
 * sleep and fatal, each forwarding to a shell call.
 */
#pragma once

#include <chrono>
#include <functional>
#include <string_view>
#include <thread>

#include "shell/app.hpp"
#include "shell/fatal.hpp"
#include "shell/thread.hpp"
#include "shell/url.hpp"

namespace mivora {

// The real shell platform, as the host's templates expect a platform to look.
struct ShellPlatform {
    using App = shell::App;
    using AppHandle = shell::AppHandle;
    using Window = shell::Window;
    using WindowBuilder = shell::WindowBuilder;

    static shell::Expected<std::string> parse_url(std::string_view text) {
        return shell::parse_absolute_url(text);
    }
    static shell::Expected<void> spawn(std::function<void()> body) {
        // Detached, so set-up returns without waiting for the fallback thread's delay.
        return shell::spawn_detached(std::move(body));
    }
    // Called on the fallback thread, so its delay does not hold up set-up.
    static void sleep(std::chrono::nanoseconds duration) { std::this_thread::sleep_for(duration); }
    [[noreturn]] static void fatal(std::string_view message) { shell::fatal(message); }
};

}  // namespace mivora
