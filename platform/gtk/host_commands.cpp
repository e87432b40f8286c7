#include "host_commands.hpp"

#include "commands/command_groups.hpp"

namespace shell::gtk {

void register_host_commands(const std::shared_ptr<AppState>& state, CommandRouter& router) {
    const CommandRegistrar add = [&router, weak = std::weak_ptr<AppState>(state)](
                                     std::string name, HostCommand command) {
        router.add(std::move(name), [weak, command = std::move(command)](
                                        const Invocation& call, const Caller& caller,
                                        ResponderPtr responder) {
            auto locked = weak.lock();
            if (!locked) return responder->reject("the host is shutting down");
            command(CommandCall{*locked, call, caller}, std::move(responder));
        });
    };
    register_app_commands(add);
    register_window_commands(add);
}

}  // namespace shell::gtk
