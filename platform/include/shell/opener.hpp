#pragma once

#include "shell/plugin.hpp"

namespace shell::opener {

// The external opener: the command shell.open (URL validated by the manifest's opener
// setting, then handed to the system's default handler) and its link script.
Plugin plugin();

}  // namespace shell::opener
