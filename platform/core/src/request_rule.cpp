// How the app-local origin turns a request path into the asset that answers it.
//
// Nothing is normalised beyond the rule: dot segments, backslashes, encoded slashes and
// NULs stay in the key, which then simply misses the fixed table and falls back to the
// index page. There is no file system behind the table that such a key could reach.
#include <algorithm>
#include <optional>

#include "shell/core/asset_table.hpp"
#include "hex.hpp"
#include "utf8.hpp"

namespace shell {
namespace {

constexpr std::string_view kIndexKey = "/index.html";

// "%XX" becomes its byte; a "%" without two hex digits stays as it is. Bytes that do not
// form UTF-8 become U+FFFD.
std::string percent_decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const auto high = hex_digit_value(text[i + 1]);
            const auto low = hex_digit_value(text[i + 2]);
            if (high && low) {
                bytes.push_back(static_cast<char>((*high << 4) | *low));
                i += 2;
                continue;
            }
        }
        bytes.push_back(text[i]);
    }
    return utf8::sanitize(bytes);
}

}  // namespace

std::vector<std::string> request_candidates(std::string_view url_path) {
    if (url_path.ends_with('/')) url_path.remove_suffix(1);
    std::string path = percent_decode(url_path);
    if (path.empty()) {
        path = "index.html";
    } else if (path.starts_with('/')) {
        path.erase(0, 1);
    }
    const std::string key = "/" + path;
    return {key, key + ".html", key + "/index.html", std::string(kIndexKey)};
}

std::optional<AssetResponse> answer_request(const AssetTable& table, std::string_view url_path) {
    std::vector<std::string> tried;
    for (std::string& key : request_candidates(url_path)) {
        // The last candidate repeats the first for the root path; decode it only once.
        if (std::ranges::find(tried, key) != tried.end()) continue;
        if (const AssetEntry* entry = table.find(key)) {
            if (auto bytes = table.read(key)) {
                return AssetResponse{std::move(*bytes), std::string(entry->content_type)};
            }
        }
        tried.push_back(std::move(key));
    }
    return std::nullopt;
}

}  // namespace shell
