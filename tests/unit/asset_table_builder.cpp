/*
 * Test helpers that build Brotli-compressed asset tables: add compresses content, add_stream
 * stores a stream unchanged, and both keep the key, content type and stream in deques that the
 * entries refer to.
 */
#include "asset_table_builder.hpp"

#include <brotli/encode.h>

#include <stdexcept>

namespace shell::testing {

std::vector<std::uint8_t> to_bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& bytes) {
    // Sized to the encoder's worst-case bound; size goes in as the capacity, comes back as the
    // bytes written, and then trims out.
    std::vector<std::uint8_t> out(BrotliEncoderMaxCompressedSize(bytes.size()));
    std::size_t size = out.size();
    // Quality 9 with a 22-bit window.
    if (BrotliEncoderCompress(9, 22, BROTLI_MODE_GENERIC, bytes.size(), bytes.data(), &size,
                              out.data()) == BROTLI_FALSE) {
        throw std::runtime_error("brotli compression failed");
    }
    out.resize(size);
    return out;
}

AssetTableBuilder& AssetTableBuilder::add(std::string key, std::string content_type,
                                          const std::vector<std::uint8_t>& content) {
    return add_stream(std::move(key), std::move(content_type), brotli_compress(content));
}

AssetTableBuilder& AssetTableBuilder::add_stream(std::string key, std::string content_type,
                                                 std::vector<std::uint8_t> stream) {
    // Deques keep earlier elements in place, so the views stay valid.
    const std::string& stored_key = texts_.emplace_back(std::move(key));
    const std::string& stored_type = texts_.emplace_back(std::move(content_type));
    const auto& stored_stream = streams_.emplace_back(std::move(stream));
    // entries_ may reallocate freely, because entries point into the deques, not into entries_.
    entries_.push_back(AssetEntry{stored_key, stored_type, stored_stream});
    return *this;
}

}  // namespace shell::testing
