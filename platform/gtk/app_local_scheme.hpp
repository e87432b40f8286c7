#pragma once

#include <webkit2/webkit2.h>

#include "shell/core/asset_table.hpp"

namespace shell::gtk {

// Registers the app-local scheme on the web context, answered by the request rule over
// `table` (which must outlive the context), as a secure, CORS-enabled origin.
void register_app_local_scheme(WebKitWebContext* context, const AssetTable& table);

}  // namespace shell::gtk
