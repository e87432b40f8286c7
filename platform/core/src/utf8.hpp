#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 decoding shared by the JSON parser, the URL validator and the request rule.
namespace shell::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point that starts at `pos` and moves `pos` past it. On an invalid
// sequence returns nothing and moves `pos` past its maximal subpart (at least one byte),
// so that callers replacing errors produce one U+FFFD per subpart, as browsers do.
std::optional<char32_t> decode(std::string_view bytes, std::size_t& pos);

bool is_valid(std::string_view bytes);

void append(std::string& out, char32_t code_point);

// The bytes with every invalid sequence replaced by U+FFFD.
std::string sanitize(std::string_view bytes);

}  // namespace shell::utf8
