/*
 * Static tables of the command groups and of each group's default set. They are held as constexpr
 * arrays of string-view literals, so the returned spans and views stay valid for the life of the
 * program. default_set maps a group name to its table through a chain of exact comparisons, and
 * command_group takes the text before the first dot. Capability checks expand "<group>:default"
 * permissions through default_set, so adding a name to one of these arrays grants it to every
 * capability that lists that group's default.
 */
#include "shell/core/command_sets.hpp"

#include <array>

namespace shell {
namespace {

using namespace std::string_view_literals;

// Eight groups are listed here, and each has a branch in default_set; a group added here without a
// branch there gets an empty default set.
constexpr std::array kGroups = {"app"sv,  "event"sv,   "image"sv,  "path"sv,
                                "resources"sv, "webview"sv, "window"sv, "shell"sv};

constexpr std::array kAppDefault = {
    "app.name"sv,         "app.version"sv,      "app.identifier"sv,
    "app.host_version"sv, "app.package_type"sv, "app.supports_multiple_windows"sv};

constexpr std::array kEventDefault = {"event.listen"sv, "event.unlisten"sv, "event.emit"sv,
                                      "event.emit_to"sv};

constexpr std::array kImageDefault = {"image.from_rgba"sv, "image.from_bytes"sv,
                                      "image.from_path"sv, "image.rgba"sv, "image.size"sv};

constexpr std::array kPathDefault = {"path.known_folder"sv, "path.join"sv,    "path.normalize"sv,
                                     "path.resolve"sv,      "path.dirname"sv, "path.basename"sv,
                                     "path.extname"sv,      "path.is_absolute"sv};

constexpr std::array kResourcesDefault = {"resources.close"sv};

constexpr std::array kWebviewDefault = {"webview.list"sv, "webview.position"sv, "webview.size"sv};

// Read-only queries and the maximise toggle; the window actions that change what the
// user sees (show, hide, close, set_focus) must be granted by name.
constexpr std::array kWindowDefault = {
    "window.list"sv,           "window.title"sv,           "window.is_visible"sv,
    "window.is_focused"sv,     "window.is_maximized"sv,    "window.is_minimized"sv,
    "window.is_fullscreen"sv,  "window.is_decorated"sv,    "window.is_resizable"sv,
    "window.is_always_on_top"sv, "window.inner_size"sv,    "window.outer_size"sv,
    "window.inner_position"sv, "window.outer_position"sv,  "window.scale_factor"sv,
    "window.current_monitor"sv, "window.primary_monitor"sv, "window.available_monitors"sv,
    "window.theme"sv,          "window.toggle_maximize"sv};

// Running programs (execute, spawn, stdin_write, kill) is never part of a default set.
constexpr std::array kShellDefault = {"shell.open"sv};

}  // namespace

std::span<const std::string_view> command_groups() { return kGroups; }

// The match is exact and case-sensitive: "Window" yields the empty span, so "Window:default"
// grants nothing.
std::span<const std::string_view> default_set(std::string_view group) {
    if (group == "app") return kAppDefault;
    if (group == "event") return kEventDefault;
    if (group == "image") return kImageDefault;
    if (group == "path") return kPathDefault;
    if (group == "resources") return kResourcesDefault;
    if (group == "webview") return kWebviewDefault;
    if (group == "window") return kWindowDefault;
    if (group == "shell") return kShellDefault;
    return {};
}

// Only the first dot splits. "window.a.b" gives "window", and ".show" gives an empty group, which
// the router reports as not found.
std::string_view command_group(std::string_view command) {
    const std::size_t dot = command.find('.');
    return dot == std::string_view::npos ? std::string_view{} : command.substr(0, dot);
}

}  // namespace shell
