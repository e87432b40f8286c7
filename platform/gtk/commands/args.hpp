#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/error.hpp"
#include "shell/core/json.hpp"

namespace shell::gtk {

// Typed reads of a command's arguments object. Each failure names the argument, so the
// page's rejected promise says what to fix. Strings never carry NUL characters: no GTK or
// file system call could take them whole.

Expected<std::string> string_arg(const json::Value& args, std::string_view name);

// Absent and null both read as nothing.
Expected<std::optional<std::string>> optional_string_arg(const json::Value& args,
                                                         std::string_view name);

// A whole number within [min, max].
Expected<std::int64_t> integer_arg(const json::Value& args, std::string_view name, std::int64_t min,
                                   std::int64_t max);

Expected<std::vector<std::string>> string_list_arg(const json::Value& args, std::string_view name,
                                                   std::size_t max_items);

// An array of whole numbers 0..255 with at most `max_bytes` members.
Expected<std::vector<std::uint8_t>> byte_list_arg(const json::Value& args, std::string_view name,
                                                  std::size_t max_bytes);

// The argument as it stands, null when absent.
json::Value any_arg(const json::Value& args, std::string_view name);

}  // namespace shell::gtk
