#include "../app_state.hpp"
#include "command_groups.hpp"

namespace shell::gtk {

namespace {

// The window a call names with "label", or the caller's own.
std::string target_label(const CommandCall& c) {
    if (const json::Value* label = c.invocation.args.find("label"); label && label->is_string())
        return label->as_string();
    return c.caller.window_label;
}

HostCommand window_action(Expected<void> (Window::*action)() const) {
    return [action](const CommandCall& c, ResponderPtr r) {
        const std::string label = target_label(c);
        const Window window(c.state.shared_from_this(), label);
        if (auto done = (window.*action)(); !done) return r->reject(done.error().message);
        r->resolve(nullptr);
    };
}

}  // namespace

void register_window_commands(const CommandRegistrar& add) {
    add("window.show", window_action(&Window::show));
    add("window.hide", window_action(&Window::hide));
    add("window.close", window_action(&Window::close));
    add("window.set_focus", window_action(&Window::set_focus));
}

}  // namespace shell::gtk
