#pragma once

#include "command_groups.hpp"
#include "command_state.hpp"

namespace shell::gtk {

// The calling page, followed by the command state from now on so that what it makes
// goes away with it. Fails only when the caller's window has already gone.
Expected<PageToken> watch_caller(const CommandCall& call);

}  // namespace shell::gtk
