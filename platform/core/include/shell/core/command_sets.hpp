#pragma once

#include <span>
#include <string_view>

namespace shell {

// The command groups the platform offers pages, and each group's default set: what a
// capability grants with the permission "<group>:default". Documented in docs/COMMANDS.md.
std::span<const std::string_view> command_groups();
std::span<const std::string_view> default_set(std::string_view group);  // empty if unknown

// "window.show" -> "window"; empty when the name has no group.
std::string_view command_group(std::string_view command);

}  // namespace shell
