#pragma once

#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "../gobject_ptr.hpp"
#include "event_listeners.hpp"
#include "resource_table.hpp"

namespace shell::gtk {

// One page of one web view. A new page, or the window's end, makes the token stale.
struct PageToken {
    std::string webview;
    std::uint64_t serial = 0;
};

// What the command groups keep between calls: event listeners and host-side objects,
// both tied to the page that made them. Event-loop thread only.
class CommandState {
public:
    CommandState() = default;
    CommandState(const CommandState&) = delete;
    CommandState& operator=(const CommandState&) = delete;

    EventListeners events;
    ResourceTable resources;

    // Follows the web view (once per page) so that its listeners and resources are
    // dropped when it commits a new page or is destroyed. Returns its current page.
    PageToken watch(std::string_view label, WebKitWebView* webview);
    bool is_current(const PageToken& page) const;

private:
    struct Watch {
        CommandState* owner = nullptr;
        std::string label;
        WebKitWebView* webview = nullptr;
        std::uint64_t serial = 0;
        SignalConnection load_signal;
        SignalConnection destroy_signal;
    };

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data);
    static void on_destroy(GtkWidget*, gpointer data);
    void page_gone(const std::string& label);

    std::map<std::string, std::unique_ptr<Watch>, std::less<>> watches_;
    std::uint64_t next_serial_ = 1;
};

}  // namespace shell::gtk
