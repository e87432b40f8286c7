// Decoding of the messages that pages post, and the invoke key.
#include <gtest/gtest.h>

#include <set>

#include "recording_responder.hpp"
#include "shell/core/invoke.hpp"

namespace shell {
namespace {

using testing::message_text;

constexpr std::string_view kKey = "00112233445566778899aabbccddeeff";

std::string malformed(std::string_view why) {
    return "Malformed host command message: " + std::string(why);
}

TEST(InvokeKey, IsFreshHexOfFixedLength) {
    std::set<std::string> keys;
    for (int i = 0; i < 8; ++i) {
        const std::string key = random_invoke_key();
        EXPECT_EQ(key.size(), 32u);
        EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos) << key;
        keys.insert(key);
    }
    EXPECT_EQ(keys.size(), 8u);
}

TEST(DecodeMessage, AcceptsAWellFormedCall) {
    const auto decoded = decode_message(
        R"({"key":"00112233445566778899aabbccddeeff","cmd":"shell.open","args":{"path":"https://a.example"}})",
        kKey);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().message;
    EXPECT_EQ(decoded->command, "shell.open");
    EXPECT_EQ(decoded->args.find("path")->as_string(), "https://a.example");
}

TEST(DecodeMessage, MissingArgsBecomeAnEmptyObject) {
    const auto decoded = decode_message(R"({"cmd":"app.name","key":"00112233445566778899aabbccddeeff"})", kKey);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->args, json::Value(json::Object{}));
}

TEST(DecodeMessage, RejectsBadMessagesWithClearTexts) {
    const std::string key = R"("key":"00112233445566778899aabbccddeeff")";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"not json", malformed("Invalid JSON at byte 0: unexpected character")},
        {"", malformed("Invalid JSON at byte 0: unexpected end of text")},
        {"[]", malformed("not a JSON object")},
        {R"("text")", malformed("not a JSON object")},
        {"null", malformed("not a JSON object")},
        {"{" + key + "} trailing", malformed("Invalid JSON at byte 43: unexpected text after the value")},
        {"{" + key + R"(,"cmd":"a.b","key":"x"})", malformed("Invalid JSON at byte 63: duplicate member name")},
        // The key is checked before anything else is looked at.
        {"{}", "Invalid invoke key"},
        {R"({"cmd":"app.name"})", "Invalid invoke key"},
        {R"({"key":7,"cmd":"app.name"})", "Invalid invoke key"},
        {R"({"key":"wrong","cmd":7,"args":[]})", "Invalid invoke key"},
        {R"({"key":"00112233445566778899aabbccddeefe","cmd":"a.b"})", "Invalid invoke key"},
        {R"({"key":"00112233445566778899aabbccddeef","cmd":"a.b"})", "Invalid invoke key"},
        {R"({"key":"00112233445566778899aabbccddeeff0","cmd":"a.b"})", "Invalid invoke key"},
        {R"({"key":"00112233445566778899AABBCCDDEEFF","cmd":"a.b"})", "Invalid invoke key"},
        {R"({"key":"","cmd":"a.b"})", "Invalid invoke key"},
        {"{" + key + "}", malformed("\"cmd\" is missing")},
        {"{" + key + R"(,"cmd":null})", malformed("\"cmd\" is not a string")},
        {"{" + key + R"(,"cmd":["a.b"]})", malformed("\"cmd\" is not a string")},
        {"{" + key + R"(,"cmd":""})", malformed("\"cmd\" is empty")},
        {"{" + key + R"(,"cmd":")" + std::string(257, 'a') + "\"}",
         malformed("\"cmd\" is longer than 256 bytes")},
        {"{" + key + R"(,"cmd":"a.b","args":[]})", malformed("\"args\" is not an object")},
        {"{" + key + R"(,"cmd":"a.b","args":null})", malformed("\"args\" is not an object")},
        {"{" + key + R"(,"cmd":"a.b","args":"x"})", malformed("\"args\" is not an object")},
        {"{" + key + R"(,"cmd":"a.b","args":1})", malformed("\"args\" is not an object")},
    };
    for (const auto& [text, error] : cases) {
        const auto decoded = decode_message(text, kKey);
        ASSERT_FALSE(decoded.has_value()) << text;
        EXPECT_EQ(decoded.error().message, error) << text;
    }
}

TEST(DecodeMessage, CommandOfExactly256BytesIsAccepted) {
    const std::string command = "a." + std::string(254, 'b');
    EXPECT_TRUE(decode_message(message_text(kKey, command), kKey).has_value());
}

TEST(DecodeMessage, SizeIsCheckedBeforeParsing) {
    // Not JSON at all: only the size check can produce this answer.
    const std::string huge(kMaxMessageBytes + 1, '[');
    const auto decoded = decode_message(huge, kKey);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_EQ(decoded.error().message, malformed("larger than 1048576 bytes"));

    // A message of exactly the limit still decodes.
    std::string padded = message_text(kKey, "a.b", json::Value(json::Object{{"pad", ""}}));
    padded.insert(padded.find(R"("pad":")") + 7, kMaxMessageBytes - padded.size(), 'x');
    ASSERT_EQ(padded.size(), kMaxMessageBytes);
    EXPECT_TRUE(decode_message(padded, kKey).has_value());
}

TEST(DecodeMessage, DeepNestingIsRejected) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    const auto decoded = decode_message(
        R"({"key":"00112233445566778899aabbccddeeff","cmd":"a.b","args":{"x":)" + deep + "}}", kKey);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_TRUE(decoded.error().message.starts_with(malformed("Invalid JSON at byte")));
    EXPECT_NE(decoded.error().message.find("nesting deeper than 64 levels"), std::string::npos);
}

TEST(DecodeMessage, InvalidUtf8IsRejected) {
    const auto decoded = decode_message(
        "{\"key\":\"00112233445566778899aabbccddeeff\",\"cmd\":\"a.b\",\"args\":{\"p\":\"\xC3\"}}", kKey);
    ASSERT_FALSE(decoded.has_value());
    EXPECT_NE(decoded.error().message.find("invalid UTF-8"), std::string::npos);
}

}  // namespace
}  // namespace shell
