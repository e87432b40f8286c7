#pragma once

#include <span>

#include "shell/core/asset_table.hpp"

namespace mivora {

// The local pages and images, packed from dist-frontend/ at build time.
std::span<const shell::AssetEntry> frontend_assets();

}  // namespace mivora
