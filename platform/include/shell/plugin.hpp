#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/core/invoke.hpp"

namespace shell {

class AppHandle;
struct Context;

// What a plugin handler gets besides the call: the running application and its manifest.
struct PluginEnv {
    const AppHandle& app;
    const Context& context;
};

using PluginCommandHandler =
    std::function<void(const PluginEnv&, const Invocation&, const Caller&, ResponderPtr)>;

// A facility registered on the builder: commands under its name ("shell" -> "shell.open")
// and page scripts the platform adds to every web view it creates.
struct Plugin {
    std::string name;
    std::vector<std::string> page_scripts;
    std::vector<std::pair<std::string, PluginCommandHandler>> commands;  // full names
};

}  // namespace shell
