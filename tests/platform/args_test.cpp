/*
 * Checks the argument readers for command calls. Each reader takes a parsed JSON object and a key
 * and returns either the value or an error whose exact message is compared. Missing keys, wrong
 * types, ranges, lengths and NUL characters each have their own message, and the image reader
 * combines three arguments under side and byte limits.
 */
#include "args.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rgba_image.hpp"

namespace shell::gtk {
namespace {

// A text that fails to parse marks the test as failed but still returns an empty Value, so the
// remaining checks run.
json::Value parsed(std::string_view text) {
    auto value = json::parse(text);
    EXPECT_TRUE(value.has_value()) << text;
    return value ? *value : json::Value();
}

template <class T>
std::string error_of(const Expected<T>& result) {
    // A result that wrongly succeeds yields (no error), which then fails the message comparison.
    return result ? std::string("(no error)") : result.error().message;
}

struct ErrorCase {
    std::string args;
    std::string error;
};

TEST(Args, StringArgument) {
    EXPECT_EQ(string_arg(parsed(R"({"path":"/a b"})"), "path").value(), "/a b");
    EXPECT_EQ(string_arg(parsed(R"({"path":""})"), "path").value(), "");
    // An absent key and an unrelated key give the same missing message; null counts as present but
    // not a string.
    const std::vector<ErrorCase> cases = {
        {R"({})", R"(missing argument "path")"},
        {R"({"other":"x"})", R"(missing argument "path")"},
        {R"({"path":null})", R"(argument "path" must be a string)"},
        {R"({"path":3})", R"(argument "path" must be a string)"},
        {R"({"path":["a"]})", R"(argument "path" must be a string)"},
        {R"({"path":{"a":1}})", R"(argument "path" must be a string)"},
        {R"({"path":"a\u0000b"})", R"(argument "path" must not contain NUL characters)"},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(error_of(string_arg(parsed(args), "path")), error) << args;
}

TEST(Args, OptionalStringArgument) {
    // Absent and null both yield an empty optional; any other non-string value is an error.
    EXPECT_FALSE(optional_string_arg(parsed("{}"), "label").value().has_value());
    EXPECT_FALSE(optional_string_arg(parsed(R"({"label":null})"), "label").value().has_value());
    EXPECT_EQ(optional_string_arg(parsed(R"({"label":"main"})"), "label").value(), "main");
    EXPECT_EQ(error_of(optional_string_arg(parsed(R"({"label":false})"), "label")),
              R"(argument "label" must be a string)");
}

TEST(Args, IntegerArgument) {
    EXPECT_EQ(integer_arg(parsed(R"({"n":4})"), "n", 1, 10).value(), 4);
    EXPECT_EQ(integer_arg(parsed(R"({"n":1})"), "n", 1, 10).value(), 1);
    // 10.0 is accepted: an integral number counts as an integer whatever its written form.
    EXPECT_EQ(integer_arg(parsed(R"({"n":10.0})"), "n", 1, 10).value(), 10);
    // 9007199254740991 is 2^53 - 1, accepted when the maximum allows it.
    EXPECT_EQ(integer_arg(parsed(R"({"n":9007199254740991})"), "n", 1, (std::int64_t{1} << 53) - 1)
                  .value(),
              (std::int64_t{1} << 53) - 1);
    // Bounds are inclusive, and every wrong type or non-integral number gets this same range
    // message rather than a type message.
    const std::string range = R"(argument "n" must be an integer from 1 to 10)";
    const std::vector<ErrorCase> cases = {
        {R"({})", R"(missing argument "n")"},
        {R"({"n":0})", range},
        {R"({"n":11})", range},
        {R"({"n":-1})", range},
        {R"({"n":1.5})", range},
        {R"({"n":1e300})", range},
        {R"({"n":"4"})", range},
        {R"({"n":true})", range},
        {R"({"n":null})", range},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(error_of(integer_arg(parsed(args), "n", 1, 10)), error) << args;
}

TEST(Args, StringListArgument) {
    EXPECT_EQ(string_list_arg(parsed(R"({"paths":[]})"), "paths", 3).value(),
              std::vector<std::string>{});
    // Empty strings are allowed as items; the limit of 3 counts items.
    EXPECT_EQ(string_list_arg(parsed(R"({"paths":["a","","c"]})"), "paths", 3).value(),
              (std::vector<std::string>{"a", "", "c"}));
    const std::string must = R"(argument "paths" must be an array of strings)";
    // The type check covers every item, and four items against a limit of 3 are refused with a
    // count message.
    const std::vector<ErrorCase> cases = {
        {R"({})", R"(missing argument "paths")"},
        {R"({"paths":"a"})", must},
        {R"({"paths":["a",1]})", must},
        {R"({"paths":[null]})", must},
        {R"({"paths":["a","b","c","d"]})", R"(argument "paths" holds more than 3 items)"},
        {R"({"paths":["a\u0000"]})", R"(argument "paths" must not contain NUL characters)"},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(error_of(string_list_arg(parsed(args), "paths", 3)), error) << args;
}

TEST(Args, ByteListArgument) {
    EXPECT_EQ(byte_list_arg(parsed(R"({"bytes":[0,127,255]})"), "bytes", 4).value(),
              (std::vector<std::uint8_t>{0, 127, 255}));
    const std::string must = R"(argument "bytes" must be an array of integers from 0 to 255)";
    // Numbers outside 0 to 255, fractions and strings all get one message; five bytes against a
    // limit of 4 are refused.
    const std::vector<ErrorCase> cases = {
        {R"({})", R"(missing argument "bytes")"},
        {R"({"bytes":"abc"})", must},
        {R"({"bytes":{"0":1}})", must},
        {R"({"bytes":[256]})", must},
        {R"({"bytes":[-1]})", must},
        {R"({"bytes":[1.5]})", must},
        {R"({"bytes":["1"]})", must},
        {R"({"bytes":[1,2,3,4,5]})", R"(argument "bytes" holds more than 4 bytes)"},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(error_of(byte_list_arg(parsed(args), "bytes", 4)), error) << args;
}

TEST(Args, AnyArgumentIsNullWhenAbsent) {
    EXPECT_TRUE(any_arg(parsed("{}"), "payload").is_null());
    EXPECT_EQ(any_arg(parsed(R"({"payload":{"a":[1]}})"), "payload"), parsed(R"({"a":[1]})"));
}

TEST(ImageArgs, FromRgbaKeepsThePixels) {
    // 2 by 1 pixels need 2 * 1 * 4 = 8 bytes, which the rgba array holds.
    auto image = image_from_rgba_args(parsed(R"({"rgba":[1,2,3,4,5,6,7,8],"width":2,"height":1})"));
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ImageArgs, FromRgbaRefusals) {
    // The rgba length must equal width * height * 4, which is 4 for 1x1, so 3 and 5 bytes are
    // refused. 8192x8192 passes the side check but needs 268435456 bytes, over 4194304, and that
    // error is reported for an empty array, so the size check runs before the length comparison.
    const std::vector<ErrorCase> cases = {
        {R"({"rgba":[1,2,3],"width":1,"height":1})",
         R"(argument "rgba" has 3 bytes, but width * height * 4 is 4)"},
        {R"({"rgba":[1,2,3,4,5],"width":1,"height":1})",
         R"(argument "rgba" has 5 bytes, but width * height * 4 is 4)"},
        {R"({"rgba":[1,2,3,4],"width":0,"height":1})",
         R"(argument "width" must be an integer from 1 to 8192)"},
        {R"({"rgba":[1,2,3,4],"width":1,"height":8193})",
         R"(argument "height" must be an integer from 1 to 8192)"},
        {R"({"rgba":[1,2,3,4],"height":1})", R"(missing argument "width")"},
        {R"({"width":1,"height":1})", R"(missing argument "rgba")"},
        {R"({"rgba":[1,2,3,999],"width":1,"height":1})",
         R"(argument "rgba" must be an array of integers from 0 to 255)"},
        {R"({"rgba":[],"width":8192,"height":8192})",
         "image size 8192x8192 needs more than 4194304 bytes of pixels"},
    };
    for (const auto& [args, error] : cases)
        EXPECT_EQ(error_of(image_from_rgba_args(parsed(args))), error) << args;
}

TEST(ImageArgs, SizeLimits) {
    EXPECT_TRUE(check_image_size(1, 1));
    // 1024 * 1024 * 4 is exactly 4194304 bytes, so the limit itself is allowed.
    EXPECT_TRUE(check_image_size(1024, 1024));
    EXPECT_TRUE(check_image_size(kMaxImageSide, 128));
    // 1025 * 1024 * 4 = 4198400 bytes, just over the limit.
    EXPECT_EQ(error_of(check_image_size(1025, 1024)),
              "image size 1025x1024 needs more than 4194304 bytes of pixels");
    EXPECT_EQ(error_of(check_image_size(0, 5)), "image size 0x5 is outside 1x1 to 8192x8192");
    // 65536x65536 gets the side message, not the byte message, so the side check runs first.
    EXPECT_EQ(error_of(check_image_size(65536, 65536)),
              "image size 65536x65536 is outside 1x1 to 8192x8192");
}

}  // namespace
}  // namespace shell::gtk
