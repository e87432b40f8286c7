#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "shell/core/asset_table.hpp"

namespace shell::testing {

std::vector<std::uint8_t> to_bytes(std::string_view text);

// Compresses with the reference encoder, as the build step does.
std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& bytes);

// Builds an asset table at test time; owns everything the entries point to.
class AssetTableBuilder {
public:
    AssetTableBuilder& add(std::string key, std::string content_type,
                           const std::vector<std::uint8_t>& content);
    // Stores `stream` as it is, for damaged streams.
    AssetTableBuilder& add_stream(std::string key, std::string content_type,
                                  std::vector<std::uint8_t> stream);

    AssetTable table() const { return AssetTable(entries_); }

private:
    std::deque<std::string> texts_;
    std::deque<std::vector<std::uint8_t>> streams_;
    std::vector<AssetEntry> entries_;
};

}  // namespace shell::testing
