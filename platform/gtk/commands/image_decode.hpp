#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "rgba_image.hpp"

namespace shell::gtk {

// Decodes an encoded image in any format gdk-pixbuf reads. An image beyond the size
// limits is refused as soon as its header is read, before its pixels are allocated.
Expected<RgbaImage> decode_image(std::span<const std::uint8_t> bytes);

// Reads a file of at most kMaxEncodedFileBytes and decodes it.
Expected<RgbaImage> load_image_file(const std::string& path);

using ImageWork = std::function<Expected<RgbaImage>()>;
using ImageDone = std::function<void(Expected<RgbaImage>)>;

// Runs `work` on a worker thread, then `done` with its result on the event loop.
void decode_in_background(ImageWork work, ImageDone done);

}  // namespace shell::gtk
