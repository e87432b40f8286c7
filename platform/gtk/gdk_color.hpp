/*
 * Converts 0–255 colour channels to GDK's 0.0–1.0 doubles; for example, 128 becomes about 0.502.
 */
#pragma once

#include <gdk/gdk.h>

#include "shell/types.hpp"

namespace shell::gtk {

inline GdkRGBA to_gdk_rgba(Color c) {
    return GdkRGBA{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
}

}  // namespace shell::gtk
