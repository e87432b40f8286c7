#pragma once

#include <string>
#include <string_view>

#include "shell/core/error.hpp"

namespace shell {

// Parses an absolute URL (scheme and host required) and returns its normalised text.
Expected<std::string> parse_absolute_url(std::string_view text);

}  // namespace shell
