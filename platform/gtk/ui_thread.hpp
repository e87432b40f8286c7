#pragma once

#include <functional>

namespace shell::gtk {

// Queues work to the event loop. Calls made from any thread run in the order posted.
void post_to_ui(std::function<void()> work);

}  // namespace shell::gtk
