/*
 * Tests decode_image and load_image_file, which turn encoded image bytes or a file into width,
 * height and straight RGBA bytes, and refuse empty, undecodable, oversized or unreadable input
 * with set messages. Helpers build real PNGs through gdk-pixbuf, and png_claiming rewrites the
 * header of a valid 1x1 PNG so it claims a size it does not hold, with a correct header CRC.
 * ImageDecode turns GLib criticals and warnings into fatal errors for every test, and ImageFile
 * adds a fresh temporary directory per test that TearDown deletes.
 */
#include "image_decode.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "gobject_ptr.hpp"

namespace fs = std::filesystem;

namespace shell::gtk {
namespace {

// rgba must hold width * height * 4 bytes; each row is copied on its own because the pixbuf's
// rowstride can be wider than width * 4.
std::vector<std::uint8_t> encode_png(const std::vector<std::uint8_t>& rgba, int width, int height) {
    auto pixbuf =
        GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height));
    const int stride = gdk_pixbuf_get_rowstride(pixbuf.get());
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    for (int row = 0; row < height; ++row)
        std::copy_n(rgba.data() + row * width * 4, width * 4, pixels + row * stride);
    gchar* buffer = nullptr;
    gsize size = 0;
    EXPECT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr));
    // GCharPtr takes ownership of the glib-allocated buffer so it is released after its bytes are
    // copied into the returned vector.
    const GCharPtr owned(buffer);
    return {owned.get(), owned.get() + size};
}

// Bitwise CRC of the kind PNG chunks carry: start from all ones, fold each byte in over eight
// shifts, and invert at the end.
std::uint32_t crc32(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1u) is all ones when the bit being shifted out is 1 and zero otherwise, so
        // the polynomial is XORed in only for set bits.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_be32(std::uint8_t* at, std::uint32_t value) {
    // Writes most significant byte first, so 4096 (0x1000) becomes 00 00 10 00.
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A valid small PNG whose header claims another size, as a decompression bomb would.
std::vector<std::uint8_t> png_claiming(std::uint32_t width, std::uint32_t height) {
    // A real 1x1 white, opaque PNG whose pixel data stays as it is; only the header is altered.
    std::vector<std::uint8_t> png = encode_png(std::vector<std::uint8_t>(4, 255), 1, 1);
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, 5 more bytes, CRC.
    put_be32(png.data() + 16, width);
    // Width sits at offset 16 and height at 20, after the 8-byte signature, the 4-byte length and
    // the 4-byte "IHDR" type.
    put_be32(png.data() + 20, height);
    // The IHDR CRC covers the type and the 13 data bytes, 17 bytes from offset 12, and is stored
    // right after them at 12 + 17 = 29; without it the decoder would refuse a corrupt chunk
    // instead of the size.
    put_be32(png.data() + 29, crc32(png.data() + 12, 17));
    return png;
}

class ImageDecode : public ::testing::Test {
protected:
    // A GLib critical (a misused gdk-pixbuf call) must fail the test, not scroll by.
    void SetUp() override {
        // Makes criticals and warnings abort the process, since GLib otherwise only logs them.
        g_log_set_always_fatal(
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING));
    }
};

TEST_F(ImageDecode, PngRoundTripKeepsEveryChannel) {
    // A 3x2 image of 24 bytes; the third pixel has alpha 0 and the second alpha 128, so an exact
    // match means decoding keeps the colour of transparent pixels and does not premultiply.
    const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0,  255, 0,
                                            1,   2, 3, 4,   5, 6,   7, 8,   9, 10, 11,  12};
    auto image = decode_image(encode_png(rgba, 3, 2));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba, rgba);
}

TEST_F(ImageDecode, OpaqueImagesGainAnAlphaChannel) {
    // A pixbuf without alpha; one row of two pixels needs six bytes, so the copy at the start of
    // pixels fills it whatever the stride.
    auto pixbuf = GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 2, 1));
    guint8* pixels = gdk_pixbuf_get_pixels(pixbuf.get());
    const std::array<guint8, 6> rgb = {10, 20, 30, 40, 50, 60};
    std::copy(rgb.begin(), rgb.end(), pixels);
    gchar* buffer = nullptr;
    gsize size = 0;
    ASSERT_TRUE(gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, "png", nullptr, nullptr));
    const GCharPtr owned(buffer);
    auto image = decode_image(std::span(reinterpret_cast<const std::uint8_t*>(owned.get()), size));
    ASSERT_TRUE(image) << image.error().message;
    // Each pixel gains a fourth byte of 255 after its three colour bytes.
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{10, 20, 30, 255, 40, 50, 60, 255}));
}

TEST_F(ImageDecode, RefusesOversizedImagesFromTheirHeader) {
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        std::string error;
    };
    // 4096x4096 is inside the per-side range but over the pixel-byte cap, whereas 100000x2 needs
    // only 800000 bytes and is refused by the side check, so that check comes first.
    const std::vector<Case> cases = {
        {4096, 4096, "image size 4096x4096 needs more than 4194304 bytes of pixels"},
        {100000, 2, "image size 100000x2 is outside 1x1 to 8192x8192"},
        {30000, 30000, "image size 30000x30000 is outside 1x1 to 8192x8192"},
    };
    for (const auto& [width, height, error] : cases) {
        auto image = decode_image(png_claiming(width, height));
        ASSERT_FALSE(image) << width << "x" << height;
        EXPECT_EQ(image.error().message, error);
    }
}

TEST_F(ImageDecode, RefusesWhatIsNoImage) {
    const std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5};
    auto image = decode_image(garbage);
    ASSERT_FALSE(image);
    EXPECT_TRUE(image.error().message.starts_with("cannot decode the image: "))
        << image.error().message;
    // A genuine 4x4 PNG cut to half its length must also be refused; only the failure is checked,
    // not its wording.
    auto truncated = encode_png(std::vector<std::uint8_t>(64, 7), 4, 4);
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(decode_image(truncated));
    // Empty input gets its own message instead of reaching the decoder.
    EXPECT_EQ(decode_image({}).error().message, "cannot decode an image from no bytes");
}

class ImageFile : public ImageDecode {
protected:
    void SetUp() override {
        ImageDecode::SetUp();
        // mkdtemp replaces the trailing XXXXXX in place, so the string's own buffer is passed and
        // then read back as the directory.
        std::string pattern = (fs::temp_directory_path() / "image-file-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ImageFile, LoadsAPngFile) {
    const std::vector<std::uint8_t> rgba = {1, 2, 3, 4, 250, 251, 252, 253};
    const auto png = encode_png(rgba, 1, 2);
    // Writes the PNG bytes unchanged; binary mode keeps newline bytes from being translated.
    std::ofstream(dir_ / "a.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    auto image = load_image_file((dir_ / "a.png").string());
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 2);
    EXPECT_EQ(image->rgba, rgba);
}

TEST_F(ImageFile, Refusals) {
    // "not an image" is padded with zero bytes up to 20, so the file is readable but not
    // decodable.
    std::ofstream(dir_ / "text.png") << "not an image";
    fs::resize_file(dir_ / "text.png", 20);
    std::ofstream(dir_ / "huge.png").put('x');
    fs::resize_file(dir_ / "huge.png", kMaxEncodedFileBytes + 1);  // sparse: no real disk use
    struct Case {
        std::string file;
        std::string starts_with;
    };
    // Read failures start with "cannot read" and then the path, while decode failures start with
    // the path; "." is a directory, so reading it fails, and the huge file is refused from its
    // size alone.
    const std::vector<Case> cases = {
        {"absent.png", "cannot read " + (dir_ / "absent.png").string() + ": "},
        {".", "cannot read " + (dir_ / ".").string() + ": "},
        {"huge.png", "cannot read " + (dir_ / "huge.png").string() +
                         ": the file is larger than 33554432 bytes"},
        {"text.png", (dir_ / "text.png").string() + ": cannot decode the image: "},
    };
    for (const auto& [file, starts_with] : cases) {
        auto image = load_image_file((dir_ / file).string());
        ASSERT_FALSE(image) << file;
        EXPECT_TRUE(image.error().message.starts_with(starts_with)) << image.error().message;
    }
}

}  // namespace
}  // namespace shell::gtk
