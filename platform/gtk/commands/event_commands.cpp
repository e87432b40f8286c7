/*
 * Implements the four event commands a page can call: listen, unlisten, emit to every listening
 * web view, and emit to one named window's web view. Listening first watches the caller's page and
 * then records the caller in EventListeners, so its registrations are dropped when the page goes.
 * Emitting builds a dispatch script from the event name and payload and evaluates it in each
 * target web view, without waiting for a result.
 */
#include <webkit2/webkit2.h>

#include "../app_state.hpp"
#include "args.hpp"
#include "caller_page.hpp"

namespace shell::gtk {

namespace {

// The window label doubles as the web view label, and a target whose window or web view has gone
// is skipped silently rather than failing the whole emit.
void deliver(AppState& state, const std::string& webview_label, const std::string& script) {
    WindowRecord* record = state.find_window(webview_label);
    if (record == nullptr || record->webview == nullptr) return;
    // Fire and forget: dispatchEvent reports errors of the page's handlers in the page.
    webkit_web_view_evaluate_javascript(record->webview, script.c_str(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

void listen(const CommandCall& c, ResponderPtr r) {
    auto event = event_name_arg(c.args());
    if (!event) return r->reject(event.error().message);
    // Watching comes before registering so that the new listener is dropped when this page commits
    // a new load or its window is destroyed.
    auto page = watch_caller(c);
    if (!page) return r->reject(page.error().message);
    if (auto added = c.commands.events.listen(c.caller.webview_label, *event); !added)
        return r->reject(added.error().message);
    r->resolve(nullptr);
}

void unlisten(const CommandCall& c, ResponderPtr r) {
    auto event = event_name_arg(c.args());
    if (!event) return r->reject(event.error().message);
    // No watch is needed here, and unlistening an event the page never listened to still resolves,
    // since erasing a missing pair does nothing.
    c.commands.events.unlisten(c.caller.webview_label, *event);
    r->resolve(nullptr);
}

void emit(const CommandCall& c, ResponderPtr r) {
    auto event = event_name_arg(c.args());
    if (!event) return r->reject(event.error().message);
    // The script is built once and the same text is evaluated in every listening web view.
    const std::string script = dispatch_script(*event, any_arg(c.args(), "payload"));
    for (const std::string& label : c.commands.events.listeners_of(*event))
        deliver(c.state, label, script);
    r->resolve(nullptr);
}

// Every window holds one web view under its own label, so a window's web views are the
// one with the window's label.
void emit_to(const CommandCall& c, ResponderPtr r) {
    auto target = string_arg(c.args(), "target");
    if (!target) return r->reject(target.error().message);
    auto event = event_name_arg(c.args());
    if (!event) return r->reject(event.error().message);
    // An unknown window is rejected, but a known window that is not listening still resolves, with
    // nothing delivered.
    if (c.state.find_window(*target) == nullptr) return r->reject("window not found: " + *target);
    if (c.commands.events.is_listening(*target, *event))
        deliver(c.state, *target, dispatch_script(*event, any_arg(c.args(), "payload")));
    r->resolve(nullptr);
}

}  // namespace

void register_event_commands(const CommandRegistrar& add) {
    add("event.listen", listen);
    add("event.unlisten", unlisten);
    add("event.emit", emit);
    add("event.emit_to", emit_to);
}

}  // namespace shell::gtk
