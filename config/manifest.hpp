#pragma once

#include <string_view>
#include <vector>

#include "shell/context.hpp"

namespace mivora {

// Which pages may call which host commands. The site's own pages in the main window may
// open links in the default browser and nothing else.
std::vector<shell::Capability> capabilities(std::string_view site_url);

// The application manifest in the platform's run-time form.
shell::Context make_context(std::string_view site_url);

}  // namespace mivora
