#pragma once

#include "shell/types.hpp"

namespace mivora {

// The 32 by 32 mascot every window shows, compiled in from icons/32x32.png.
shell::IconPixels window_icon();

}  // namespace mivora
