#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Who is calling: taken from the host's own knowledge of the page, never from the message.
struct Caller {
    std::string window_label;
    std::string webview_label;
    std::string page_url;  // the web view's committed top-level URI
};

// One permission record. A permission is either a command name ("window.show") or a
// group's default set ("window:default"); default sets are defined by command_sets.hpp.
struct Capability {
    std::string identifier;
    std::vector<std::string> windows;   // glob patterns over window labels (* and ?)
    std::vector<std::string> webviews;  // glob patterns over web view labels
    bool app_local = false;             // grants apply to app-local pages
    std::vector<std::string> remote_origins;  // exact origins ("https://host[:port]") of remote pages
    std::vector<std::string> permissions;
    std::vector<std::string> denied;
};

// Glob match with '*' (any run) and '?' (one byte).
bool glob_match(std::string_view pattern, std::string_view text);

// Serialized origin of an absolute URL ("https://host", port kept only when it is not the
// scheme's default), lower-cased scheme and host; empty when the URL has no host.
std::string origin_of(std::string_view url);

// True when some capability grants the command to the caller and none denies it.
bool is_allowed(std::span<const Capability> capabilities, std::string_view command,
                const Caller& caller);

std::string not_allowed_message(std::string_view command);  // "Command X not allowed by ACL"
std::string not_found_message(std::string_view command);    // "Command X not found"

}  // namespace shell
