// The real local pages, packed the way the application packs them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

#include "shell/core/asset_table.hpp"

namespace dist_frontend {
std::span<const shell::AssetEntry> packed_pages();
}

namespace shell {
namespace {

std::vector<std::uint8_t> source_file(std::string_view name) {
    std::ifstream in(std::filesystem::path(SHELL_DIST_FRONTEND) / name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return {std::istreambuf_iterator<char>(in), {}};
}

std::uint32_t big_endian(std::span<const std::uint8_t> bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

TEST(DistFrontend, EveryPageDecodesToItsSourceFile) {
    const AssetTable table(dist_frontend::packed_pages());
    for (const std::string_view name : {"splash.html", "index.html", "logo.png"}) {
        EXPECT_EQ(table.read("/" + std::string(name)), source_file(name)) << name;
    }
}

TEST(DistFrontend, LogoIsA1024SquareRgbaPng) {
    const auto logo = AssetTable(dist_frontend::packed_pages()).read("/logo.png");
    ASSERT_TRUE(logo.has_value());
    ASSERT_GT(logo->size(), 33u);
    constexpr std::array<std::uint8_t, 16> kSignatureAndHeader = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    EXPECT_TRUE(std::equal(kSignatureAndHeader.begin(), kSignatureAndHeader.end(), logo->begin()));
    const std::span<const std::uint8_t> header(logo->data() + 16, 13);
    EXPECT_EQ(big_endian(header.subspan(0, 4)), 1024u);
    EXPECT_EQ(big_endian(header.subspan(4, 4)), 1024u);
    EXPECT_EQ(header[8], 8);   // bits per channel
    EXPECT_EQ(header[9], 6);   // red, green, blue, alpha
    EXPECT_EQ(header[12], 0);  // not interlaced
}

TEST(DistFrontend, SystemReferencesReachTheirPages) {
    const AssetTable table(dist_frontend::packed_pages());
    EXPECT_EQ(answer_request(table, "/splash.html")->bytes, source_file("splash.html"));
    EXPECT_EQ(answer_request(table, "/logo.png")->content_type, "image/png");
    EXPECT_EQ(answer_request(table, "/")->bytes, source_file("index.html"));
    EXPECT_EQ(answer_request(table, "/Splash.html")->bytes, source_file("index.html"));
}

}  // namespace
}  // namespace shell
