#pragma once

#include <string>
#include <string_view>

#include "shell/core/error.hpp"

namespace shell {

// How the external opener validates URLs before opening them.
struct OpenValidation {
    enum class Mode { Default, Custom, Disabled };
    Mode mode = Mode::Default;
    std::string custom_pattern;  // Custom: applied as "^" + pattern + "$"
};

// The 42-character default pattern text, as it appears in rejection messages.
inline constexpr std::string_view kDefaultOpenPattern = "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+";

// Default pattern semantics: "\w" is any Unicode word character, "." any code point but
// a line feed; matched at the start of the text. Input that is not valid UTF-8 fails.
bool matches_default_open_pattern(std::string_view url);

// Ok, or the exact rejection text:
// "Scoped command argument at position 0 was found, but failed regex validation <pattern>".
Expected<void> validate_open_url(std::string_view url, const OpenValidation& validation);

}  // namespace shell
