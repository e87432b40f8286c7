/*
 * Decompresses build-time assets on demand. find scans the entry span in order for an exact key
 * match, so with duplicate keys the first entry wins. read hands that entry's Brotli bytes to a
 * streaming decoder held in a unique_ptr with a custom deleter, so every return path frees the
 * decoder state.
 */
#include "shell/core/asset_table.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>

namespace shell {
namespace {

struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using DecoderPtr = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

// Nothing unless the whole input is exactly one complete stream.
std::optional<std::vector<std::uint8_t>> decompress(std::span<const std::uint8_t> compressed) {
    const DecoderPtr decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
    if (!decoder) return std::nullopt;

    // The buffer starts at four times the compressed size, but at least 4096 bytes; a 3000-byte
    // stream gets 12000 bytes. It doubles each time the decoder runs out of room.
    std::vector<std::uint8_t> output(std::max<std::size_t>(compressed.size() * 4, 4096));
    const std::uint8_t* next_in = compressed.data();
    std::size_t available_in = compressed.size();
    std::size_t produced = 0;
    while (true) {
        std::uint8_t* next_out = output.data() + produced;
        std::size_t available_out = output.size() - produced;
        const BrotliDecoderResult result = BrotliDecoderDecompressStream(
            decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
        // available_out counts the unused tail, so produced is the total written so far, and the
        // next round continues from there.
        produced = output.size() - available_out;
        switch (result) {
            case BROTLI_DECODER_RESULT_SUCCESS:
                // Bytes after the last meta-block mean the stored data is damaged.
                if (available_in != 0) return std::nullopt;
                output.resize(produced);
                return output;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
                // Resizing may move the buffer, which is why next_out is recomputed from produced
                // at the top of each round.
                output.resize(output.size() * 2);
                break;
            case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // the stream is truncated
            case BROTLI_DECODER_RESULT_ERROR:
                return std::nullopt;
        }
    }
}

}  // namespace

const AssetEntry* AssetTable::find(std::string_view key) const {
    const auto it = std::ranges::find(entries_, key, &AssetEntry::key);
    return it == entries_.end() ? nullptr : &*it;
}

std::optional<std::vector<std::uint8_t>> AssetTable::read(std::string_view key) const {
    const AssetEntry* entry = find(key);
    if (entry == nullptr) return std::nullopt;
    return decompress(entry->brotli);
}

}  // namespace shell
