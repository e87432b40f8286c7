/*
 * Validates event names, builds the dispatch script, and keeps the set of (web view, event) pairs
 * behind EventListeners. The set is ordered by web view label first, so listeners_of yields labels
 * in label order. Counting and dropping a web view's pairs scans the whole set.
 */
#include "event_listeners.hpp"

#include <algorithm>

#include "args.hpp"

namespace shell::gtk {

namespace {

using Key = std::pair<std::string, std::string>;

Key key_of(std::string_view webview, std::string_view event) {
    return {std::string(webview), std::string(event)};
}

}  // namespace

Expected<std::string> event_name_arg(const json::Value& args) {
    auto name = string_arg(args, "event");
    if (!name) return std::unexpected(name.error());
    // An empty name is refused here; the error from a missing or non-string argument is passed
    // through unchanged from string_arg.
    if (name->empty()) return fail("argument \"event\" must not be empty");
    if (name->size() > kMaxEventNameBytes)
        return fail("argument \"event\" is longer than " + std::to_string(kMaxEventNameBytes) +
                    " bytes");
    return name;
}

std::string dispatch_script(std::string_view event, const json::Value& payload) {
    return "window.__HOST_INTERNALS__ && window.__HOST_INTERNALS__.dispatchEvent(" +
           json::Value(std::string(event)).dump() + "," + payload.dump() + ")";
}

Expected<void> EventListeners::listen(std::string_view webview, std::string_view event) {
    Key key = key_of(webview, event);
    // A repeated listen does nothing and is not checked against the limit, so a page already at
    // 1024 events can still listen again to one of its own.
    if (by_webview_.contains(key)) return {};
    if (count_of(webview) >= kMaxEventsPerWebview)
        return fail("a page may listen to at most " + std::to_string(kMaxEventsPerWebview) +
                    " events");
    by_webview_.insert(std::move(key));
    return {};
}

void EventListeners::unlisten(std::string_view webview, std::string_view event) {
    by_webview_.erase(key_of(webview, event));
}

void EventListeners::drop_webview(std::string_view webview) {
    std::erase_if(by_webview_, [webview](const Key& key) { return key.first == webview; });
}

std::vector<std::string> EventListeners::listeners_of(std::string_view event) const {
    std::vector<std::string> labels;
    for (const auto& [webview, name] : by_webview_) {
        // Each label appears at most once, since the set holds each (web view, event) pair once.
        if (name == event) labels.push_back(webview);
    }
    return labels;
}

bool EventListeners::is_listening(std::string_view webview, std::string_view event) const {
    return by_webview_.contains(key_of(webview, event));
}

std::size_t EventListeners::count_of(std::string_view webview) const {
    return static_cast<std::size_t>(
        std::count_if(by_webview_.begin(), by_webview_.end(),
                      [webview](const Key& key) { return key.first == webview; }));
}

}  // namespace shell::gtk
