#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace shell {

// Logical (device-independent) pixels.
struct Size {
    int width = 0;
    int height = 0;
};

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;
};

enum class PageLoadKind { Started, Finished };

struct PageLoadEvent {
    std::string url;
    PageLoadKind kind = PageLoadKind::Started;
};

// Script text a web view runs at the start of every document, before the document's own.
struct InitScript {
    std::string source;
    bool top_frame_only = true;
};

// Pixels in rows from the top, 4 bytes a pixel: red, green, blue, alpha.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> rgba;
};

// What a window's web view opens: a page of the app-local origin or a URL on the network.
struct WebviewUrl {
    enum class Kind { AppLocal, External };
    Kind kind = Kind::AppLocal;
    std::string value;

    static WebviewUrl app_local(std::string relative_path) {
        return {Kind::AppLocal, std::move(relative_path)};
    }
    static WebviewUrl external(std::string absolute_url) {
        return {Kind::External, std::move(absolute_url)};
    }
};

}  // namespace shell
