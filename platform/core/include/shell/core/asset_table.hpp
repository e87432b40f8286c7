#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One entry of the table the build step generates: the key ("/splash.html"), its content
// type, and the asset compressed as one raw Brotli stream.
struct AssetEntry {
    std::string_view key;
    std::string_view content_type;
    std::span<const std::uint8_t> brotli;
};

struct AssetResponse {
    std::vector<std::uint8_t> bytes;
    std::string content_type;
};

// Immutable view over the generated entries; safe to read from any thread.
class AssetTable {
public:
    explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

    // Decodes the asset afresh on every call. Nothing for an unknown key (exact byte
    // match, no normalisation) or for a stream that does not decode completely.
    std::optional<std::vector<std::uint8_t>> read(std::string_view key) const;

    const AssetEntry* find(std::string_view key) const;
    std::span<const AssetEntry> entries() const { return entries_; }

private:
    std::span<const AssetEntry> entries_;
};

// The request rule of the app-local origin: turns a URL path (still percent-encoded) into
// the asset that answers it, falling back to "/index.html". Nothing when even that fails.
std::optional<AssetResponse> answer_request(const AssetTable& table, std::string_view url_path);

// The candidate keys, in the order they are tried, for a URL path. Exposed for tests.
std::vector<std::string> request_candidates(std::string_view url_path);

}  // namespace shell
