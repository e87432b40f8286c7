#include "window_icon.hpp"

#include <cstdint>
#include <span>

namespace mivora {

// Generated from icons/32x32.png at build time.
extern const int window_icon_32_width;
extern const int window_icon_32_height;
extern const std::span<const std::uint8_t> window_icon_32_rgba;

shell::IconPixels window_icon() {
    return {window_icon_32_width, window_icon_32_height, window_icon_32_rgba};
}

}  // namespace mivora
