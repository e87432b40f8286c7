/*
 * Returns configured but unbuilt window builders for the splash and main windows; set_up_windows
 * calls build() on each, in its own order.
 */
#pragma once

#include <string>

#include "labels.hpp"
#include "shell/types.hpp"

namespace mivora {

// Both builders use this colour, and the setup test checks these four bytes on each window
// definition.
inline constexpr shell::Color kBackground{0x0D, 0x00, 0x15, 0xFF};

// The frameless splash card, on the app-local splash page.
template <class WindowBuilder, class AppHandle>
WindowBuilder splash_window(const AppHandle& app) {
    WindowBuilder builder(app, std::string(kSplashLabel), shell::WebviewUrl::app_local("splash.html"));
    builder.title("Mivora")
        .inner_size(420, 420)
        .min_inner_size(420, 420)
        .resizable(false)
        .decorations(false)
        .center()
        .visible(true)
        .always_on_top(true)
        .skip_taskbar(true)
        .background_color(kBackground);
    return builder;
}

// The main window on the site, created hidden; the page bridge is its one script.
template <class WindowBuilder, class AppHandle, class Hook>
WindowBuilder main_window(const AppHandle& app, std::string site_url, std::string bridge,
                          Hook on_page_load) {
    // The main window loads the external site URL, and its page-load hook is passed on so the
    // reveal hand-over can run when a load finishes.
    WindowBuilder builder(app, std::string(kMainLabel), shell::WebviewUrl::external(std::move(site_url)));
    // Created hidden (visible false), so only the reveal hand-over shows it.
    builder.title("Mivora Arcade")
        .inner_size(1280, 800)
        .min_inner_size(360, 600)
        .resizable(true)
        .visible(false)
        .background_color(kBackground)
        .accept_first_mouse(true)
        .initialization_script(shell::InitScript{std::move(bridge), true})
        .on_page_load(std::move(on_page_load));
    return builder;
}

}  // namespace mivora
