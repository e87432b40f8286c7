#include "command_groups.hpp"
#include "command_state.hpp"

namespace shell::gtk {

void register_resources_commands(const CommandRegistrar& add) {
    // Only the page that made an object can release it; for others it does not exist.
    add("resources.close", [](const CommandCall& c, ResponderPtr r) {
        auto rid = resource_id_arg(c.args());
        if (!rid) return r->reject(rid.error().message);
        if (auto closed = c.commands.resources.close(c.caller.webview_label, *rid); !closed)
            return r->reject(closed.error().message);
        r->resolve(nullptr);
    });
}

}  // namespace shell::gtk
