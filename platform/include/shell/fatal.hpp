#pragma once

#include <string_view>

namespace shell {

// The one fatal path: writes the message to standard error and ends the process at once,
// on whatever thread, with no unwinding and no clean-up.
[[noreturn]] void fatal(std::string_view message);

}  // namespace shell
