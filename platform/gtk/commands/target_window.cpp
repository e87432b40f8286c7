/*
 * Finds the window record a command targets: the one named by an optional "label" argument, or the
 * caller's own window when that argument is absent.
 */
#include "../app_state.hpp"
#include "args.hpp"
#include "command_groups.hpp"

namespace shell::gtk {

namespace {

// A "label" of the wrong type fails here. Webview lookups go through the same window table, so
// `kind` only changes the error text.
Expected<WindowRecord*> target(const CommandCall& call, std::string_view kind) {
    auto named = optional_string_arg(call.args(), "label");
    if (!named) return std::unexpected(named.error());
    const std::string label = named->value_or(call.caller.window_label);
    WindowRecord* record = call.state.find_window(label);
    if (record == nullptr) return fail(std::string(kind) + " not found: " + label);
    return record;
}

}  // namespace

Expected<WindowRecord*> target_window(const CommandCall& call) { return target(call, "window"); }

Expected<WindowRecord*> target_webview(const CommandCall& call) { return target(call, "webview"); }

}  // namespace shell::gtk
