#pragma once

#include <string>
#include <string_view>

namespace shell {

// The private origin at which web views fetch the pages built into the executable.
inline constexpr std::string_view kAppLocalScheme = "app";
inline constexpr std::string_view kAppLocalHost = "localhost";

// "app://localhost/" + relative path; a leading "/" in the path is dropped.
std::string app_local_url(std::string_view relative_path);

// True when the URL has the app-local scheme and host (compared case-insensitively,
// as URL parsers lower-case both).
bool is_app_local_url(std::string_view url);

}  // namespace shell
