#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reveal.hpp"
#include "shell/core/error.hpp"
#include "windows.hpp"

namespace mivora {

// The set-up hook, over a platform P that names its App, AppHandle, Window and
// WindowBuilder types and offers parse_url, spawn, sleep and fatal. The order is fixed:
// the splash exists first, and the main page starts loading before the fallback clock runs.
template <class P>
shell::Expected<void> set_up_windows(typename P::App& app, std::string_view site_url,
                                     std::string_view bridge) {
    using AppHandle = typename P::AppHandle;
    using Window = typename P::Window;
    const AppHandle handle = app.handle();

    auto splash = splash_window<typename P::WindowBuilder>(handle).build();
    if (!splash) return std::unexpected(splash.error());

    auto parsed = P::parse_url(site_url);
    if (!parsed) P::fatal("valid SITE_URL");

    auto flag = std::make_shared<RevealFlag>(false);
    auto hook = [app = handle, flag](const Window& window, const shell::PageLoadEvent& event) {
        on_main_page_load(app, *flag, window, event.kind);
    };
    auto main = main_window<typename P::WindowBuilder>(handle, *parsed, std::string(bridge), hook).build();
    if (!main) return std::unexpected(main.error());

    auto spawned = P::spawn([app = handle, flag] { reveal_after_delay(app, flag, P::sleep); });
    if (!spawned) P::fatal("failed to spawn thread");
    // The window handles go out of scope here; the windows stay open.
    return {};
}

}  // namespace mivora
