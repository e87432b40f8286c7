#include "word_chars.hpp"

#include <algorithm>
#include <iterator>

namespace shell {
namespace {

struct CodePointRange {
    char32_t first;
    char32_t last;
};

constexpr CodePointRange kWordRanges[] = {
#include "word_ranges.inc"
};

static_assert(std::ranges::is_sorted(kWordRanges, {}, &CodePointRange::first));

}  // namespace

bool is_word_char(char32_t code_point) {
    // First range that ends at or after the code point.
    const auto it = std::ranges::lower_bound(kWordRanges, code_point, {}, &CodePointRange::last);
    return it != std::end(kWordRanges) && it->first <= code_point;
}

}  // namespace shell
