#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "crash_guard.hpp"
#include "gobject_ptr.hpp"
#include "shell/app.hpp"

namespace shell::gtk {

// The platform's own record of one live window. Created and destroyed on the event-loop
// thread; removed from AppState::windows when the native window is destroyed.
struct WindowRecord {
    std::weak_ptr<AppState> state;
    std::string label;
    GtkWindow* window = nullptr;       // owned by GTK's toplevel list until "destroy"
    WebKitWebView* webview = nullptr;  // owned by the window
    GObjectPtr<WebKitUserContentManager> content_manager;
    PageLoadHook on_page_load;
    CrashGuard crashes;
    // Disconnected first on destruction so that no callback runs on a dying record.
    SignalConnection invoke_signal;
    SignalConnection load_signal;
    SignalConnection crash_signal;
};

// Creates the web view of a window definition, with its scripts, command channel,
// page-load and crash handling, and starts loading its page.
WebKitWebView* create_webview(AppState& state, WindowRecord& record,
                              const WindowBuilder::Definition& def);

// Connects the command channel of a content manager to the router.
void connect_invoke_handler(AppState& state, WindowRecord& record);

// Gives the native window the background colour the server paints before GTK draws.
void paint_native_background(GtkWidget* window, const GdkRGBA& color);

// Picks software painting where the machine has no GPU to composite with.
void choose_rendering(WebKitSettings* settings);

// Brings a visible window to the front and gives it keyboard focus.
void present_window(GtkWindow* window);

}  // namespace shell::gtk
