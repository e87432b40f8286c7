#pragma once

#include <string>
#include <string_view>

#include "shell/core/error.hpp"

namespace shell::gtk {

// The folder's path as GLib knows it from the XDG settings: data, cache, config, home,
// desktop, document, download, music, picture, video, temp, and app_data, app_cache,
// app_config (the data, cache and config folders with `identifier` as last component).
// Fails for an unknown name and for a user folder the system names none for.
Expected<std::string> known_folder(std::string_view name, std::string_view identifier);

}  // namespace shell::gtk
