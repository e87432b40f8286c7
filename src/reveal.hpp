#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "labels.hpp"
#include "shell/types.hpp"

namespace mivora {

// Decides, once per process, who shows the main window: the first finished page load or
// the fallback thread. Only ever changed by one atomic exchange.
using RevealFlag = std::atomic<bool>;

inline constexpr std::chrono::seconds kFallbackDelay{12};

// True for exactly one caller: the one that owns the hand-over.
inline bool claim_reveal(RevealFlag& flag) {
    return !flag.exchange(true, std::memory_order_seq_cst);
}

// Page-load hook of the main window. Errors of show, focus and close are ignored: the
// hand-over goes on with its remaining steps either way.
template <class AppHandle, class Window>
void on_main_page_load(const AppHandle& app, RevealFlag& flag, const Window& window,
                       shell::PageLoadKind kind) {
    if (kind == shell::PageLoadKind::Started) return;
    if (!claim_reveal(flag)) return;
    (void)window.show();
    (void)window.set_focus();
    if (auto splash = app.get_window(kSplashLabel)) (void)splash->close();
}

// Body of the fallback thread: reveals the main window if no page load has by the end of
// the delay.
template <class AppHandle, class Sleep>
void reveal_after_delay(const AppHandle& app, const std::shared_ptr<RevealFlag>& flag,
                        Sleep&& sleep) {
    sleep(std::chrono::duration_cast<std::chrono::nanoseconds>(kFallbackDelay));
    if (!claim_reveal(*flag)) return;
    if (auto main = app.get_window(kMainLabel)) {
        (void)main->show();
        (void)main->set_focus();
    }
    if (auto splash = app.get_window(kSplashLabel)) (void)splash->close();
}

}  // namespace mivora
