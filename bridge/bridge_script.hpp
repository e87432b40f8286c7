#pragma once

#include <string_view>

namespace mivora {

// The page bridge script (bridge.js), embedded at build time. The host adds it to
// the main window as its initialization script for every top-level page.
extern const std::string_view kPageBridge;

}  // namespace mivora
