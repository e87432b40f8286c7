// The external opener's URL validation.
#include <gtest/gtest.h>

#include "shell/core/open_url.hpp"

namespace shell {
namespace {

const std::string kDefaultRejection =
    "Scoped command argument at position 0 was found, but failed regex validation "
    "^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+";

TEST(OpenUrl, DefaultPatternText) {
    EXPECT_EQ(kDefaultOpenPattern.size(), 42u);
    EXPECT_EQ(kDefaultOpenPattern, R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
}

TEST(OpenUrl, DefaultPatternAsARegexReadsIt) {
    // The prefix, one word character, then one more character that is not a line feed.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"mailto:x", false},
        {"mailto:xy", true},
        {"mailto:x@", true},
        {"mailto:someone@site.example", true},
        {"mailto:@x", false},
        {"mailto:", false},
        {"tel:1", false},
        {"tel:12", true},
        {"tel:1+", true},
        {"tel:+123", false},
        {"http://a", false},
        {"http://ab", true},
        {"http://a/", true},
        {"https://a", false},
        {"https://ab", true},
        {"https://a.b", true},
        {"https://site.example/leaderboard?x=1#top", true},
        {"https://\xC3\xBC", false},             // ü alone
        {"https://\xC3\xBC" "b", true},
        {"https://\xC3\xBC.", true},
        {"https://\xE4\xBE\x8B\xE3\x81\x88.jp", true},
        {"https://_a", true},                    // connector punctuation
        {"https://-a", false},
        {"https://\xE2\x80\x8Dx", true},         // zero width joiner (Join_Control)
        {"https://\xCC\x81" "a", true},          // combining acute accent (mark)
        {"https://\xD9\xA1\xD9\xA2", true},      // Arabic-Indic digits
        {"https://\xE2\x92\xB6" "b", true},      // circled A (alphabetic symbol)
        {"https://\xC2\xBD" "a", false},         // vulgar fraction one half (not a word char)
        {"https://\xF0\x9F\x98\x80" "a", false},  // emoji
        {"https://a\xF0\x9F\x98\x80", true},
        // Only a line feed is excluded from ".", and only the one character after \w.
        {"https://a\n", false},
        {"https://a\nb", false},
        {"https://ab\n", true},
        {"https://a\rb", true},
        {"https://a\tb", true},
        {"https://a\xE2\x80\xA8", true},         // line separator
        {std::string("mailto:a\0", 9), true},
        {"https://\ta", false},
        // Prefixes are exact and case-sensitive.
        {"https://", false},
        {"https:// a", false},
        {" https://ab", false},
        {"HTTPS://ab", false},
        {"Https://ab", false},
        {"Mailto:ab", false},
        {"TEL:12", false},
        {"https:/ab", false},
        {"https:ab", false},
        {"file:///etc/passwd", false},
        {"data:text/html,x", false},
        {"javascript:alert(1)", false},
        {"smb://server/share", false},
        {"ftp://ab", false},
        {"", false},
        // Text that is not UTF-8 fails, wherever the damage is.
        {"https://a\xFF", false},
        {"https://ab\xC3", false},
        {"https://ab/\xED\xA0\x80", false},
        {"https://\xC0\xAF" "ab", false},
    };
    for (const auto& [url, matches] : cases) {
        EXPECT_EQ(matches_default_open_pattern(url), matches) << url;
        const auto validated = validate_open_url(url, OpenValidation{});
        EXPECT_EQ(validated.has_value(), matches) << url;
        if (!validated) {
            EXPECT_EQ(validated.error().message, kDefaultRejection) << url;
        }
    }
}

TEST(OpenUrl, CustomPatternMustMatchTheWholeUrl) {
    const OpenValidation validation{OpenValidation::Mode::Custom, R"(https://site\.example/.*)"};
    const std::string rejection =
        "Scoped command argument at position 0 was found, but failed regex validation "
        R"(https://site\.example/.*)";
    EXPECT_TRUE(validate_open_url("https://site.example/a", validation).has_value());
    for (const std::string_view url : {"https://site.example.evil/a", "xhttps://site.example/a",
                                       "https://site.example", "https://site.example/a\n"}) {
        const auto validated = validate_open_url(url, validation);
        ASSERT_FALSE(validated.has_value()) << url;
        EXPECT_EQ(validated.error().message, rejection);
    }

    // The alternatives of a custom pattern are anchored together.
    const OpenValidation either{OpenValidation::Mode::Custom, "https://a|mailto:b"};
    EXPECT_TRUE(validate_open_url("mailto:b", either).has_value());
    EXPECT_FALSE(validate_open_url("https://ab", either).has_value());
    EXPECT_FALSE(validate_open_url("xmailto:b", either).has_value());
}

TEST(OpenUrl, CustomPatternEdgeCases) {
    const OpenValidation broken{OpenValidation::Mode::Custom, "(unclosed"};
    const auto validated = validate_open_url("https://ab", broken);
    ASSERT_FALSE(validated.has_value());
    EXPECT_TRUE(validated.error().message.starts_with("Invalid URL validation pattern (unclosed"));

    const OpenValidation anything{OpenValidation::Mode::Custom, ".*"};
    // Longer URLs than 8 KiB are refused rather than risking the stack in the regex engine.
    EXPECT_TRUE(validate_open_url("https://" + std::string(8000, 'a'), anything).has_value());
    EXPECT_FALSE(validate_open_url("https://" + std::string(8200, 'a'), anything).has_value());
    EXPECT_FALSE(validate_open_url("https://" + std::string(100000, 'a'), anything).has_value());
    EXPECT_FALSE(validate_open_url("https://a\xFF", anything).has_value());
}

TEST(OpenUrl, DisabledValidationRefusesEverything) {
    const OpenValidation disabled{OpenValidation::Mode::Disabled, ""};
    for (const std::string_view url : {"https://site.example/", "mailto:ab"}) {
        const auto validated = validate_open_url(url, disabled);
        ASSERT_FALSE(validated.has_value());
        EXPECT_EQ(validated.error().message, "Opening URLs is disabled in this application");
    }
}

}  // namespace
}  // namespace shell
