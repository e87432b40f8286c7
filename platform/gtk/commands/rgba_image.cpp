/*
 * Checks image dimensions and page-supplied pixel data against the limits in the header, and
 * produces an RgbaImage only when width, height and byte count all agree.
 */
#include "rgba_image.hpp"

#include <string>

#include "args.hpp"

namespace shell::gtk {

Expected<void> check_image_size(std::int64_t width, std::int64_t height) {
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
        return fail("image size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is outside 1x1 to " + std::to_string(kMaxImageSide) + "x" +
                    std::to_string(kMaxImageSide));
    }
    // Each side is at most 8192, so the product cannot overflow, and the byte cap is the tighter
    // limit: 1024x1024 needs exactly 4 MiB and passes, while 1025x1024 fails.
    if (static_cast<std::size_t>(width * height) * 4 > kMaxImageBytes) {
        return fail("image size " + std::to_string(width) + "x" + std::to_string(height) +
                    " needs more than " + std::to_string(kMaxImageBytes) + " bytes of pixels");
    }
    return {};
}

Expected<RgbaImage> image_from_rgba_args(const json::Value& args) {
    auto width = integer_arg(args, "width", 1, kMaxImageSide);
    if (!width) return std::unexpected(width.error());
    auto height = integer_arg(args, "height", 1, kMaxImageSide);
    if (!height) return std::unexpected(height.error());
    if (auto fits = check_image_size(*width, *height); !fits) return std::unexpected(fits.error());
    // The list is capped at the same byte limit, so an oversized array fails before its length is
    // compared.
    auto rgba = byte_list_arg(args, "rgba", kMaxImageBytes);
    if (!rgba) return std::unexpected(rgba.error());
    // The byte count must match exactly: a 2x3 image needs 24 bytes, and both fewer and more are
    // rejected.
    const auto expected = static_cast<std::size_t>(*width * *height * 4);
    if (rgba->size() != expected) {
        return fail("argument \"rgba\" has " + std::to_string(rgba->size()) +
                    " bytes, but width * height * 4 is " + std::to_string(expected));
    }
    // The casts to int are exact because both sides were bounded by kMaxImageSide above.
    return RgbaImage{static_cast<int>(*width), static_cast<int>(*height), std::move(*rgba)};
}

}  // namespace shell::gtk
