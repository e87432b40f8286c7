#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/core/error.hpp"
#include "shell/core/json.hpp"

namespace shell::gtk {

inline constexpr std::size_t kMaxEventNameBytes = 256;
inline constexpr std::size_t kMaxEventsPerWebview = 1024;

// Reads the "event" argument: a non-empty name of at most kMaxEventNameBytes.
Expected<std::string> event_name_arg(const json::Value& args);

// The script that hands one event to a page's listeners. Name and payload go in as JSON
// texts, so nothing the page sent can break out of the call.
std::string dispatch_script(std::string_view event, const json::Value& payload);

// Which web views listen to which application events. The handlers themselves stay in
// the pages; the host only needs to know where to deliver.
class EventListeners {
public:
    Expected<void> listen(std::string_view webview, std::string_view event);
    void unlisten(std::string_view webview, std::string_view event);
    // Forgets everything a web view listened to (its page went away).
    void drop_webview(std::string_view webview);

    // Labels of the web views listening to `event`, in label order.
    std::vector<std::string> listeners_of(std::string_view event) const;
    bool is_listening(std::string_view webview, std::string_view event) const;

private:
    std::size_t count_of(std::string_view webview) const;

    std::set<std::pair<std::string, std::string>, std::less<>> by_webview_;  // (webview, event)
};

}  // namespace shell::gtk
