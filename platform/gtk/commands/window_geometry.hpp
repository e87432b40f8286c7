#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <vector>

#include "json_shapes.hpp"

namespace shell::gtk {

// Where a window and its frame are, in logical pixels. Before the window is on screen
// (and for a window manager that draws no frame) inner and outer coincide, at the
// position and size GTK will ask the window manager for.
Rect inner_rect(GtkWindow* window);
Rect outer_rect(GtkWindow* window);

// The state bits the window manager reports; none before the window is realised.
bool has_window_state(GtkWindow* window, GdkWindowState state);

std::vector<MonitorInfo> all_monitors();
// The primary monitor, or the first one when the display names none as primary.
std::optional<MonitorInfo> primary_monitor();
// The monitor holding most of the window, or the one under its centre before it is shown.
std::optional<MonitorInfo> monitor_of(GtkWindow* window);

}  // namespace shell::gtk
