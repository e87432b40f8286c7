#include <gtest/gtest.h>

#include <cmath>

#include "shell/core/json.hpp"

namespace shell::json {
namespace {

std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST(Json, RoundTripsToCompactText) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"null", "null"},
        {" true ", "true"},
        {"\tfalse\r\n", "false"},
        {"0", "0"},
        {"-0", "0"},
        {"42", "42"},
        {"-17", "-17"},
        {"1.5", "1.5"},
        {"0.1", "0.1"},
        {"1E3", "1000"},
        {"2.5e-3", "0.0025"},
        {"1e21", "1e+21"},
        {"9007199254740993", "9007199254740992"},
        {"123456789012345678901234567890", "1.2345678901234568e+29"},
        {R"("")", R"("")"},
        {R"("a\"b\\c\/d")", R"("a\"b\\c/d")"},
        {R"("\b\f\n\r\t")", R"("\b\f\n\r\t")"},
        {R"("\u0001\u001f\u007f")", "\"\\u0001\\u001f\x7f\""},
        {R"("\u0000")", R"("\u0000")"},
        {R"("\u00e9\u4e2d")", "\"\xC3\xA9\xE4\xB8\xAD\""},
        {R"("\ud83d\ude00")", "\"\xF0\x9F\x98\x80\""},
        {"\"\xF0\x9F\x98\x80\"", "\"\xF0\x9F\x98\x80\""},
        {R"("\u2028\u2029")", R"("\u2028\u2029")"},
        {"[]", "[]"},
        {"{}", "{}"},
        {R"( [ 1 , [ 2 , { } ] , "x" ] )", R"([1,[2,{}],"x"])"},
        {R"({"b": 1, "a": {"c": [null]}})", R"({"a":{"c":[null]},"b":1})"},
        {R"({"": 0})", R"({"":0})"},
    };
    for (const auto& [input, output] : cases) {
        const auto value = parse(input);
        ASSERT_TRUE(value.has_value()) << input << ": " << value.error().message;
        EXPECT_EQ(value->dump(), output) << input;
        const auto reparsed = parse(value->dump());
        ASSERT_TRUE(reparsed.has_value()) << input;
        EXPECT_EQ(*reparsed, *value) << input;
    }
}

TEST(Json, RejectsInvalidText) {
    const std::vector<std::string> cases = {
        "", " ", "nul", "True", "NaN", "Infinity", "-", "+1", "01", "1.", ".5", "1e", "1e+",
        "0x10", "1e400", "-1e400", "[1,]", "[,1]", "[1 2]", "{\"a\"}", "{\"a\":}", "{a:1}",
        "{\"a\":1,}", "{'a':1}", "[", "{", "\"abc", "\"\\x\"", "\"\\u12\"", "\"\\u12G4\"",
        "\"tab\there\"", "\"line\nbreak\"", "\"\x1f\"",
        "\"\\ud83d\"",         // lone high surrogate
        "\"\\ude00\"",         // lone low surrogate
        "\"\\ud83d\\u0041\"",  // high surrogate followed by a non-surrogate
        "\"\\ud83dx\"",
        "\"\xC0\x80\"",        // overlong NUL
        "\"\xED\xA0\x80\"",    // encoded surrogate
        "\"\xF4\x90\x80\x80\"",  // above U+10FFFF
        "\"\xFF\"", "\"\xC3\"", "\"\xE2\x82\"",
        "\xEF\xBB\xBF{}",      // byte order mark
        "{} x", "[] []", "1 2",
        "{\"a\":1,\"a\":2}",   // duplicate member names
    };
    for (const auto& input : cases) {
        EXPECT_FALSE(parse(input).has_value()) << "accepted \"" << input << "\"";
    }
    EXPECT_FALSE(parse(std::string_view("[1]\0", 4)).has_value());
}

TEST(Json, ErrorsSayWhereAndWhat) {
    EXPECT_EQ(parse("[1, x]").error().message, "Invalid JSON at byte 4: unexpected character");
    EXPECT_EQ(parse("{} x").error().message, "Invalid JSON at byte 3: unexpected text after the value");
}

TEST(Json, LimitsNesting) {
    EXPECT_TRUE(parse(nested_arrays(64)).has_value());
    const auto too_deep = parse(nested_arrays(65));
    ASSERT_FALSE(too_deep.has_value());
    EXPECT_NE(too_deep.error().message.find("nesting deeper than 64 levels"), std::string::npos);
    EXPECT_TRUE(parse(R"({"a":{"b":{}}})", 3).has_value());
    EXPECT_FALSE(parse(R"({"a":{"b":{}}})", 2).has_value());
    EXPECT_FALSE(parse(nested_arrays(100000)).has_value());  // no stack exhaustion
}

TEST(Json, AccessorsAndLookup) {
    const auto value = parse(R"({"s":"text","n":2.5,"b":true,"a":[1],"o":{"x":null}})");
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->find("s")->as_string(), "text");
    EXPECT_EQ(value->find("n")->as_number(), 2.5);
    EXPECT_TRUE(value->find("b")->as_bool());
    EXPECT_EQ(value->find("a")->as_array().size(), 1u);
    EXPECT_TRUE(value->find("o")->find("x")->is_null());
    EXPECT_EQ(value->find("missing"), nullptr);
    EXPECT_EQ(value->find("s")->find("s"), nullptr);  // not an object
}

TEST(Json, SerializesHostValues) {
    const Value value(Object{
        {"nan", Value(std::nan(""))},
        {"bad", Value(std::string("a\xFF" "b"))},  // invalid UTF-8 from the host side
        {"list", Value(Array{Value(true), Value(nullptr), Value(-3)})},
    });
    EXPECT_EQ(value.dump(), "{\"bad\":\"a\xEF\xBF\xBD" "b\",\"list\":[true,null,-3],\"nan\":null}");
    EXPECT_TRUE(parse(value.dump()).has_value());
}

TEST(Json, ComparesByContent) {
    EXPECT_EQ(Value(Array{Value(1), Value("x")}), Value(Array{Value(1.0), Value("x")}));
    EXPECT_NE(Value(Array{Value(1)}), Value(Array{Value(2)}));
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_NE(Value(nullptr), Value(false));
    EXPECT_EQ(Value(Object{{"a", Value(1)}}), *parse(R"({"a":1})"));
}

}  // namespace
}  // namespace shell::json
