#include "shell/core/open_url.hpp"

#include <algorithm>
#include <array>
#include <regex>

#include "utf8.hpp"
#include "word_chars.hpp"

namespace shell {
namespace {

constexpr std::string_view kRejectionPrefix =
    "Scoped command argument at position 0 was found, but failed regex validation ";

// libstdc++'s regex matcher recurses once per character (a few hundred bytes of stack
// each), so patterns such as ".*" over long input could exhaust a thread's stack.
constexpr std::size_t kMaxCustomValidatedBytes = 8 * 1024;

std::unexpected<Error> rejection(std::string_view pattern) {
    return fail(std::string(kRejectionPrefix) + std::string(pattern));
}

}  // namespace

bool matches_default_open_pattern(std::string_view url) {
    if (!utf8::is_valid(url)) return false;

    // The alternatives cannot overlap, so the first matching prefix is the only one.
    constexpr std::array<std::string_view, 4> kPrefixes = {"mailto:", "tel:", "http://", "https://"};
    const auto prefix = std::ranges::find_if(
        kPrefixes, [url](std::string_view candidate) { return url.starts_with(candidate); });
    if (prefix == kPrefixes.end()) return false;

    // "\w+" followed by ".+": with backtracking this matches exactly when the prefix is
    // followed by one word character and then one code point other than a line feed;
    // nothing after that is examined.
    std::size_t pos = prefix->size();
    if (pos >= url.size() || !is_word_char(*utf8::decode(url, pos))) return false;
    if (pos >= url.size()) return false;
    return *utf8::decode(url, pos) != U'\n';
}

Expected<void> validate_open_url(std::string_view url, const OpenValidation& validation) {
    switch (validation.mode) {
        case OpenValidation::Mode::Disabled:
            return fail("Opening URLs is disabled in this application");
        case OpenValidation::Mode::Default:
            if (!matches_default_open_pattern(url)) return rejection(kDefaultOpenPattern);
            return {};
        case OpenValidation::Mode::Custom:
            break;
    }

    if (!utf8::is_valid(url) || url.size() > kMaxCustomValidatedBytes) {
        return rejection(validation.custom_pattern);
    }
    std::regex pattern;
    try {
        pattern = std::regex("^(" + validation.custom_pattern + ")$", std::regex::ECMAScript);
    } catch (const std::regex_error& error) {
        return fail("Invalid URL validation pattern " + validation.custom_pattern + ": " +
                    error.what());
    }
    if (!std::regex_search(url.begin(), url.end(), pattern)) {
        return rejection(validation.custom_pattern);
    }
    return {};
}

}  // namespace shell
