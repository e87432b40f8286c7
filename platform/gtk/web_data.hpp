#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "gobject_ptr.hpp"
#include "shell/core/error.hpp"

namespace shell::gtk {

// The web context every window shares, keeping cookies, storage and cache in folders named
// after the application identifier inside the user's data and cache folders, with cookies
// stored persistently so that a signed-in session survives a restart.
Expected<GObjectPtr<WebKitWebContext>> create_web_context(const std::string& identifier);

}  // namespace shell::gtk
