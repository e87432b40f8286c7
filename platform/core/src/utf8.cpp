/*
 * Decodes, validates, encodes and repairs UTF-8 by hand, with decode as the one rule the others
 * build on. is_valid and sanitize both walk a string by calling decode until the position reaches
 * its end, and sanitize uses append to write the replacement character in place of each rejected
 * sequence.
 */
#include "utf8.hpp"

namespace shell::utf8 {

std::optional<char32_t> decode(std::string_view bytes, std::size_t& pos) {
    // The caller must keep pos below bytes.size(); the lead byte is consumed even when it is
    // refused.
    const auto lead = static_cast<unsigned char>(bytes[pos++]);
    if (lead < 0x80) return lead;

    // The bounds of the first continuation byte exclude overlong forms, surrogates and
    // code points above U+10FFFF.
    int continuation_count = 0;
    char32_t code_point = 0;
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation_count = 1;
        code_point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
        continuation_count = 2;
        code_point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
        continuation_count = 3;
        code_point = lead & 0x07u;
    } else {
        return std::nullopt;
    }

    for (int i = 0; i < continuation_count; ++i) {
        if (pos >= bytes.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        // An out-of-range byte is left unconsumed, so "E0 80" fails at 80 (below A0), and the next
        // call refuses 80 as a lead: two U+FFFD from sanitize.
        if (byte < lower || byte > upper) return std::nullopt;
        lower = 0x80;
        upper = 0xBF;
        code_point = (code_point << 6) | (byte & 0x3Fu);
        ++pos;
    }
    return code_point;
}

bool is_valid(std::string_view bytes) {
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (!decode(bytes, pos)) return false;
    }
    return true;
}

void append(std::string& out, char32_t code_point) {
    const auto put = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        // Two bytes for U+0080..U+07FF: U+00E9 gives C3 A9.
        put(0xC0 | (code_point >> 6));
        put(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        put(0xE0 | (code_point >> 12));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    } else {
        put(0xF0 | (code_point >> 18));
        put(0x80 | ((code_point >> 12) & 0x3F));
        put(0x80 | ((code_point >> 6) & 0x3F));
        put(0x80 | (code_point & 0x3F));
    }
}

std::string sanitize(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        if (decode(bytes, pos)) {
            // Valid sequences keep their original bytes rather than being re-encoded.
            out.append(bytes.substr(start, pos - start));
        } else {
            append(out, kReplacement);
        }
    }
    return out;
}

}  // namespace shell::utf8
