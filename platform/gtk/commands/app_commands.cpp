/*
 * Registers the app.* commands, each answering at once from the shared state's context, the WebKit
 * library or fixed values, with nothing read from the call's arguments.
 */
#include <webkit2/webkit2.h>

#include "../app_state.hpp"
#include "command_groups.hpp"

namespace shell::gtk {

void register_app_commands(const CommandRegistrar& add) {
    add("app.name", [](const CommandCall& c, ResponderPtr r) {
        r->resolve(c.state.context.package.product_name);
    });
    add("app.version", [](const CommandCall& c, ResponderPtr r) {
        // The version is sent as text, not as a structured value.
        r->resolve(c.state.context.package.version.to_string());
    });
    add("app.identifier",
        [](const CommandCall& c, ResponderPtr r) { r->resolve(c.state.context.identifier); });
    add("app.host_version", [](const CommandCall&, ResponderPtr r) {
        // The WebKit version in use at run time, as "major.minor.micro".
        r->resolve(std::to_string(webkit_get_major_version()) + "." +
                   std::to_string(webkit_get_minor_version()) + "." +
                   std::to_string(webkit_get_micro_version()));
    });
    add("app.package_type", [](const CommandCall&, ResponderPtr r) { r->resolve("executable"); });
    add("app.supports_multiple_windows",
        [](const CommandCall&, ResponderPtr r) { r->resolve(true); });
}

}  // namespace shell::gtk
