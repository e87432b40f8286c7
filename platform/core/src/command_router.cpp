/*
 * Holds the invoke key, the capability list and a name-to-handler map. Each incoming message goes
 * through decoding, the group check, the permission check and the handler lookup in turn, and the
 * first step that fails rejects through the responder.
 */
#include <exception>

#include "shell/core/command_sets.hpp"
#include "shell/core/invoke.hpp"

namespace shell {

CommandRouter::CommandRouter(std::string invoke_key, std::vector<Capability> capabilities)
    : key_(std::move(invoke_key)), capabilities_(std::move(capabilities)) {}

void CommandRouter::add(std::string command, CommandHandler handler) {
    // Adding the same name twice keeps only the later handler.
    handlers_.insert_or_assign(std::move(command), std::move(handler));
}

bool CommandRouter::has(std::string_view command) const { return handlers_.contains(command); }

void CommandRouter::handle_message(std::string_view message, const Caller& caller,
                                   const ResponderPtr& responder) const {
    auto invocation = decode_message(message, key_);
    if (!invocation) {
        responder->reject(std::move(invocation.error().message));
        return;
    }
    const std::string& command = invocation->command;
    // The application itself defines no commands, so a name without a group names nothing.
    if (command_group(command).empty()) {
        responder->reject(not_found_message(command));
        return;
    }
    // Permission is checked before the handler lookup, so a command without a grant is reported as
    // not allowed whether or not a handler exists.
    if (!is_allowed(capabilities_, command, caller)) {
        responder->reject(not_allowed_message(command));
        return;
    }
    const auto handler = handlers_.find(command);
    if (handler == handlers_.end()) {
        responder->reject(not_found_message(command));
        return;
    }
    // Only exceptions thrown before the handler returns become rejections here; work that finishes
    // later must answer through the responder it kept.
    try {
        handler->second(*invocation, caller, responder);
    } catch (const std::exception& error) {
        responder->reject(error.what());
    } catch (...) {
        responder->reject("Command " + command + " failed");
    }
}

}  // namespace shell
