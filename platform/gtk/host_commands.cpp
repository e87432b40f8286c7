/*
 * Registers every host command group on the router through one registrar that wraps each command.
 * The wrapper holds only a weak reference to the app state and rejects calls once it is gone.
 * Otherwise it hands the command the state, a CommandState shared by all commands, the invocation
 * and the caller, together with the responder.
 */
#include "host_commands.hpp"

#include "commands/command_groups.hpp"
#include "commands/command_state.hpp"

namespace shell::gtk {

void register_host_commands(const std::shared_ptr<AppState>& state, CommandRouter& router) {
    // Owned by the handlers, so it lives exactly as long as the router.
    auto commands = std::make_shared<CommandState>();
    // The registrar captures the router by reference and is used only during this call. The weak
    // pointer keeps the handlers from holding the app state alive.
    const CommandRegistrar add = [&router, weak = std::weak_ptr<AppState>(state), commands](
                                     std::string name, HostCommand command) {
        router.add(std::move(name),
                   [weak, commands, command = std::move(command)](
                       const Invocation& call, const Caller& caller, ResponderPtr responder) {
                       auto locked = weak.lock();
                       if (!locked) return responder->reject("the host is shutting down");
                       command(CommandCall{*locked, *commands, call, caller}, std::move(responder));
                   });
    };
    register_app_commands(add);
    register_event_commands(add);
    register_image_commands(add);
    register_path_commands(add);
    register_resources_commands(add);
    register_webview_commands(add);
    register_window_commands(add);
}

}  // namespace shell::gtk
