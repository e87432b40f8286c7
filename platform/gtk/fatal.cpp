#include "shell/fatal.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace shell {

void fatal(std::string_view message) {
    const std::string line = std::string(message) + "\n";
    // write(2) rather than a stream: nothing is buffered and nothing is flushed later.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line.data(), line.size());
    std::abort();
}

}  // namespace shell
