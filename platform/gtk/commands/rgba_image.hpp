#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/core/error.hpp"
#include "shell/core/json.hpp"

namespace shell::gtk {

// Limits on host-side images. An image's pixels travel back to the page as one JSON
// array, so they stay well below the size at which that becomes unreasonable.
inline constexpr int kMaxImageSide = 8192;
inline constexpr std::size_t kMaxImageBytes = 4 * 1024 * 1024;
// Encoded images read from a file; bytes from a page are bounded by the message size.
inline constexpr std::size_t kMaxEncodedFileBytes = 32 * 1024 * 1024;

// Pixels in rows from the top, 4 bytes a pixel: red, green, blue, alpha.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Whether an image of that size may be held; the error says which limit it passes.
Expected<void> check_image_size(std::int64_t width, std::int64_t height);

// Reads {rgba, width, height} as image.from_rgba receives them.
Expected<RgbaImage> image_from_rgba_args(const json::Value& args);

}  // namespace shell::gtk
