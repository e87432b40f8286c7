// The build-time generators, through their output compiled into this test:
// pack_assets (fixtures/pack) and png_pixels (fixtures/filters.png).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "shell/core/asset_table.hpp"

namespace fixtures {
// Defined by the generated sources linked into this test; packed_fixtures lists the packed
// entries, and the filters_ values hold the decoded image.
std::span<const shell::AssetEntry> packed_fixtures();
extern const int filters_width;
extern const int filters_height;
extern const std::span<const std::uint8_t> filters_rgba;
}  // namespace fixtures

namespace shell {
namespace {

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file is reported, but the test goes on and compares against an empty vector.
    EXPECT_TRUE(in.good()) << path;
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PackAssets, PacksEveryFileUnderItsKeyAndContentType) {
    // The macro must be a string literal, since it joins "/pack" at compile time.
    const std::filesystem::path dir = SHELL_TEST_FIXTURES "/pack";
    struct Expected {
        std::string_view file;
        std::string_view key;
        std::string_view content_type;
    };
    const std::vector<Expected> files = {
        {"hello.txt", "/hello.txt", "application/octet-stream"},
        {"page.html", "/page.html", "text/html"},
        {"sub/style.css", "/sub/style.css", "text/css"},
        {"empty.json", "/empty.json", "application/json"},
    };
    const AssetTable table(fixtures::packed_fixtures());
    // Equal counts rule out packed files beyond the four listed.
    ASSERT_EQ(table.entries().size(), files.size());
    for (const auto& file : files) {
        SCOPED_TRACE(std::string(file.file));
        const AssetEntry* entry = table.find(file.key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->content_type, file.content_type);
        // read decompresses the entry, which must equal the file on disk byte for byte.
        EXPECT_EQ(table.read(file.key), file_bytes(dir / file.file));
    }
}

// Pixel (x, y) of filters.png, whose row y is stored with PNG filter y (see
// fixtures/make_filters_png.py).
std::array<std::uint8_t, 4> expected_filter_pixel(int x, int y) {
    // Each channel wraps modulo 256 through the cast; for x = 6, y = 4 this gives 266 → 10, 81,
    // 1272 → 248 and 166.
    return {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(255 - x * 29),
            static_cast<std::uint8_t>(x * y * 53), static_cast<std::uint8_t>(40 * y + x)};
}

TEST(PngPixels, DecodesRowsStoredWithEveryFilter) {
    ASSERT_EQ(fixtures::filters_width, 7);
    ASSERT_EQ(fixtures::filters_height, 5);
    // 7 × 5 pixels × 4 channels = 140 bytes.
    ASSERT_EQ(fixtures::filters_rgba.size(), std::size_t{7 * 5 * 4});
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const auto expected = expected_filter_pixel(x, y);
            // Pixels are row-major with 4 bytes each; x = 2, y = 1 starts at byte 36.
            const auto at = static_cast<std::size_t>((y * 7 + x) * 4);
            for (std::size_t channel = 0; channel < 4; ++channel) {
                EXPECT_EQ(fixtures::filters_rgba[at + channel], expected[channel])
                    << "pixel " << x << "," << y << " channel " << channel;
            }
        }
    }
}

}  // namespace
}  // namespace shell
