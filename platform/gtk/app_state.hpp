#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "gobject_ptr.hpp"
#include "shell/app.hpp"
#include "shell/core/invoke.hpp"
#include "window_record.hpp"

namespace shell {

// Everything the running application shares. Lives until the process ends.
struct AppState : std::enable_shared_from_this<AppState> {
    Context context;
    SetupHook setup = nullptr;
    std::unique_ptr<AssetTable> asset_table;
    std::unique_ptr<CommandRouter> router;
    gtk::GObjectPtr<WebKitWebContext> web_context;
    std::vector<std::string> platform_page_scripts;  // plugins' scripts, then the page API
    std::thread::id ui_thread;

    // Guards `windows`; it changes only on the event-loop thread, other threads only look.
    mutable std::mutex windows_mutex;
    std::map<std::string, std::unique_ptr<gtk::WindowRecord>, std::less<>> windows;

    bool on_ui_thread() const { return std::this_thread::get_id() == ui_thread; }
    // Event-loop thread only.
    gtk::WindowRecord* find_window(std::string_view label) const;
};

}  // namespace shell
