/*
 * Registers the path commands. Each one reads string arguments and answers with the result of a
 * path_text function. Two templates build the repeated handlers: on_path for commands that take a
 * single "path", and on_paths for commands that take a "paths" list of at most kMaxPathParts
 * entries. known_folder and basename have their own handlers, because they need the application
 * identifier and the optional "ext" argument.
 */
#include <glib.h>

#include "../app_state.hpp"
#include "args.hpp"
#include "command_groups.hpp"
#include "known_folder.hpp"
#include "path_text.hpp"

namespace shell::gtk {

namespace {

constexpr std::size_t kMaxPathParts = 1024;

// A command that maps the "path" argument to one result.
template <class Operation>
HostCommand on_path(Operation operation) {
    return [operation](const CommandCall& c, ResponderPtr r) {
        auto path = string_arg(c.args(), "path");
        if (!path) return r->reject(path.error().message);
        // The operation's result, a string or a bool, is wrapped as a JSON value.
        r->resolve(json::Value(operation(*path)));
    };
}

// A command that maps the "paths" argument to one path.
template <class Operation>
HostCommand on_paths(Operation operation) {
    return [operation](const CommandCall& c, ResponderPtr r) {
        auto paths = string_list_arg(c.args(), "paths", kMaxPathParts);
        if (!paths) return r->reject(paths.error().message);
        r->resolve(operation(*paths));
    };
}

void known(const CommandCall& c, ResponderPtr r) {
    auto name = string_arg(c.args(), "folder");
    if (!name) return r->reject(name.error().message);
    // The identifier from the application context names the folder inside the app_ folders.
    auto folder = known_folder(*name, c.state.context.identifier);
    if (!folder) return r->reject(folder.error().message);
    r->resolve(std::move(*folder));
}

void basename(const CommandCall& c, ResponderPtr r) {
    auto path = string_arg(c.args(), "path");
    if (!path) return r->reject(path.error().message);
    auto ext = optional_string_arg(c.args(), "ext");
    if (!ext) return r->reject(ext.error().message);
    // A missing "ext" becomes empty, which strips nothing from the name.
    r->resolve(path_text::basename(*path, ext->value_or("")));
}

}  // namespace

void register_path_commands(const CommandRegistrar& add) {
    add("path.known_folder", known);
    add("path.join",
        on_paths([](const std::vector<std::string>& parts) { return path_text::join(parts); }));
    add("path.resolve", on_paths([](const std::vector<std::string>& parts) {
            // The working directory is read on every call, so resolve follows changes to it;
            // GCharPtr frees the string GLib returns.
            const GCharPtr cwd(g_get_current_dir());
            return path_text::resolve(parts, cwd.get());
        }));
    add("path.normalize", on_path([](const std::string& p) { return path_text::normalize(p); }));
    add("path.dirname", on_path([](const std::string& p) { return path_text::dirname(p); }));
    add("path.basename", basename);
    add("path.extname", on_path([](const std::string& p) { return path_text::extname(p); }));
    add("path.is_absolute",
        on_path([](const std::string& p) { return path_text::is_absolute(p); }));
}

}  // namespace shell::gtk
