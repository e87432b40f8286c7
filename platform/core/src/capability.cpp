/*
 * Decides whether a caller may run a command. is_allowed classifies the page once, as app-local or
 * by its remote origin, then walks every capability. A capability applies when one of its window
 * or web view patterns matches the caller's labels and its page kind matches. Among the
 * capabilities that apply, any deny ends the check with false, and otherwise a single grant is
 * enough.
 */
#include "shell/core/capability.hpp"

#include <algorithm>

#include "shell/core/app_local.hpp"
#include "shell/core/command_sets.hpp"

namespace shell {
namespace {

constexpr std::string_view kDefaultSuffix = ":default";

// What the check needs to know about the calling page, worked out once per call.
struct PageKind {
    bool app_local;
    std::string origin;  // remote pages only
};

PageKind classify(std::string_view page_url) {
    if (is_app_local_url(page_url)) return {true, {}};
    return {false, origin_of(page_url)};
}

bool any_glob_matches(const std::vector<std::string>& patterns, std::string_view label) {
    return std::ranges::any_of(patterns,
                               [label](const std::string& pattern) { return glob_match(pattern, label); });
}

bool applies_to(const Capability& capability, const Caller& caller, const PageKind& page) {
    const bool place_matches = any_glob_matches(capability.windows, caller.window_label) ||
                               any_glob_matches(capability.webviews, caller.webview_label);
    if (!place_matches) return false;
    // App-local pages are judged only by the app_local flag; remote_origins never matter for them.
    if (page.app_local) return capability.app_local;
    // A page without an origin (about:blank, data:) never matches a remote grant.
    return !page.origin.empty() && std::ranges::find(capability.remote_origins, page.origin) !=
                                       capability.remote_origins.end();
}

// True when the list names the command, directly or through its group's default set.
bool names_command(const std::vector<std::string>& permissions, std::string_view command) {
    return std::ranges::any_of(permissions, [command](std::string_view permission) {
        // A permission without the suffix must equal the command exactly. "window:default" becomes
        // the group "window", and that group's default set is searched; an unknown group grants
        // nothing.
        if (!permission.ends_with(kDefaultSuffix)) return permission == command;
        permission.remove_suffix(kDefaultSuffix.size());
        const auto commands = default_set(permission);
        return std::ranges::find(commands, command) != commands.end();
    });
}

}  // namespace

bool is_allowed(std::span<const Capability> capabilities, std::string_view command,
                const Caller& caller) {
    const PageKind page = classify(caller.page_url);
    bool granted = false;
    for (const Capability& capability : capabilities) {
        if (!applies_to(capability, caller, page)) continue;
        // A deny returns at once even after an earlier capability granted the command, so the
        // order of the capabilities does not change the outcome.
        if (names_command(capability.denied, command)) return false;
        granted = granted || names_command(capability.permissions, command);
    }
    return granted;
}

std::string not_allowed_message(std::string_view command) {
    return "Command " + std::string(command) + " not allowed by ACL";
}

std::string not_found_message(std::string_view command) {
    return "Command " + std::string(command) + " not found";
}

}  // namespace shell
