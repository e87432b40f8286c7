// Reading single assets: exact keys, whole-stream decoding, damaged streams.
#include <gtest/gtest.h>

#include <random>

#include "asset_table_builder.hpp"
#include "shell/core/asset_table.hpp"

namespace shell {
namespace {

using testing::AssetTableBuilder;
using testing::brotli_compress;
using testing::to_bytes;

// Fixed seed 7 makes the bytes the same on every run; each 32-bit draw keeps only its low byte.
std::vector<std::uint8_t> random_bytes(std::size_t size) {
    std::mt19937 generator(7);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

TEST(AssetRead, ReturnsExactlyTheStoredBytesForAllSizes) {
    const std::vector<std::vector<std::uint8_t>> contents = {
        {},                                         // empty asset
        to_bytes("x"),                              // one byte
        to_bytes("<!DOCTYPE html><title>a</title>"),
        random_bytes(300 * 1024),                   // incompressible
        std::vector<std::uint8_t>(5 * 1024 * 1024, 0x2A),  // expands far beyond the stream size
    };
    AssetTableBuilder builder;
    // Each content goes under its own key: "/asset0", "/asset1" and so on.
    for (std::size_t i = 0; i < contents.size(); ++i) {
        builder.add("/asset" + std::to_string(i), "application/octet-stream", contents[i]);
    }
    const AssetTable table = builder.table();
    for (std::size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE("asset " + std::to_string(i));
        const auto bytes = table.read("/asset" + std::to_string(i));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(*bytes, contents[i]);
    }
}

TEST(AssetRead, EveryReadDecodesAfresh) {
    AssetTableBuilder builder;
    builder.add("/index.html", "text/html", to_bytes("<p>index</p>"));
    const AssetTable table = builder.table();
    auto first = table.read("/index.html");
    ASSERT_TRUE(first.has_value());
    // Zeroing the returned bytes must not change later reads, so each read yields a separate
    // buffer.
    first->assign(first->size(), 0);  // the caller owns its buffer
    EXPECT_EQ(table.read("/index.html"), to_bytes("<p>index</p>"));
}

TEST(AssetRead, MatchesOnlyTheWholeKeyByteForByte) {
    AssetTableBuilder builder;
    builder.add("/splash.html", "text/html", to_bytes("splash"));
    const AssetTable table = builder.table();
    EXPECT_TRUE(table.read("/splash.html").has_value());
    for (const std::string_view key :
         {"/splash.html/", "/Splash.html", "/SPLASH.HTML", "splash.html", "/splash", "/splash.htm",
          "/splash.html ", "//splash.html", ""}) {
        // Both read and find must miss for every near key: other case, extra or missing slash,
        // shorter suffix, trailing space or empty.
        EXPECT_FALSE(table.read(key).has_value()) << "key \"" << key << "\"";
        EXPECT_EQ(table.find(key), nullptr) << "key \"" << key << "\"";
    }
    // Thirteen bytes, the stored key plus a NUL, so keys compare by full length rather than
    // stopping at a terminator.
    EXPECT_FALSE(table.read(std::string_view("/splash.html\0", 13)).has_value());
}

TEST(AssetRead, FindGivesTheEntryWithItsContentType) {
    AssetTableBuilder builder;
    builder.add("/a.png", "image/png", to_bytes("png"));
    const AssetTable table = builder.table();
    const AssetEntry* entry = table.find("/a.png");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->content_type, "image/png");
    EXPECT_EQ(table.entries().size(), 1u);
}

TEST(AssetRead, EveryTruncationOfAStreamIsMissing) {
    // The 2000 repeated bytes compress to a short stream, which keeps the truncation loop small.
    const auto stream = brotli_compress(to_bytes(std::string(2000, 'a') + "tail of the page"));
    // Every prefix from zero bytes up to one byte short must fail, so a read needs the whole
    // stream to decode.
    for (std::size_t length = 0; length < stream.size(); ++length) {
        AssetTableBuilder builder;
        builder.add_stream("/page.html", "text/html", {stream.begin(), stream.begin() + length});
        EXPECT_FALSE(builder.table().read("/page.html").has_value()) << "length " << length;
    }
}

TEST(AssetRead, MalformedStreamsAreMissing) {
    const auto content = to_bytes("<!DOCTYPE html><p>content that compresses</p>");
    const auto valid = brotli_compress(content);

    auto with_trailing_bytes = valid;
    // One extra byte after a complete stream must fail too.
    with_trailing_bytes.push_back(0x00);

    // Window bits 16, not last, zero nibbles (metadata) and the reserved bit set.
    const std::vector<std::uint8_t> reserved_bit_set = {0x1C, 0x00, 0x00};

    // A stream of another asset with its header damaged to declare an empty last block
    // early, leaving the rest of the stream as trailing bytes.
    auto empty_last_block = valid;
    empty_last_block.insert(empty_last_block.begin(), {0x06});

    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> streams = {
        {"trailing bytes", with_trailing_bytes},
        {"reserved bit", reserved_bit_set},
        {"early end", empty_last_block},
        {"all ones", std::vector<std::uint8_t>(64, 0xFF)},
    };
    // Each damaged stream gets its own table, and its name appears in any failure message.
    for (const auto& [name, stream] : streams) {
        AssetTableBuilder builder;
        builder.add_stream("/page.html", "text/html", stream);
        EXPECT_FALSE(builder.table().read("/page.html").has_value()) << name;
    }
}

TEST(AssetRead, CorruptedBytesInsideAStreamAreMissing) {
    const auto content = random_bytes(4096);
    const auto valid = brotli_compress(content);
    // Flipping the bits of a header byte must not decode. (Brotli carries no checksum, so
    // damage inside stored literal bytes can decode to other bytes; nothing can catch that.)
    for (const std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
        auto corrupted = valid;
        // XOR with 0xFF inverts all eight bits of the byte at that position.
        corrupted[at] ^= 0xFF;
        AssetTableBuilder builder;
        builder.add_stream("/data.bin", "application/octet-stream", corrupted);
        // Only bytes 0 to 2 are damaged, following the header note above.
        EXPECT_FALSE(builder.table().read("/data.bin").has_value()) << "byte " << at;
    }
}

}  // namespace
}  // namespace shell
