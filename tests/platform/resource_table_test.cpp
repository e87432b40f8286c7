/*
 * Tests ResourceTable, which stores RGBA images per owner page under ids that count up from 1.
 * Only the owner may read or close an image, dropping an owner releases its images together, and
 * each page is capped both by bytes and by count. It also tests resource_id_arg, which reads the
 * "rid" argument of a JSON object.
 */
#include "resource_table.hpp"

#include <gtest/gtest.h>

namespace shell::gtk {
namespace {

// Every image takes width × height × 4 bytes, each set to fill; 2 × 3 gives the 24 bytes checked
// below.
RgbaImage pixels(int width, int height, std::uint8_t fill = 7) {
    return RgbaImage{width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), fill)};
}

TEST(ResourceTable, IdsCountUpAndAreNeverReused) {
    ResourceTable table;
    const ResourceId first = table.add_image("main", pixels(1, 1)).value();
    const ResourceId second = table.add_image("main", pixels(1, 1)).value();
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    // Closing id 2 does not free it for reuse: the next id is 3.
    ASSERT_TRUE(table.close("main", second));
    EXPECT_EQ(table.add_image("main", pixels(1, 1)).value(), 3u);
}

TEST(ResourceTable, KeepsTheImage) {
    ResourceTable table;
    const ResourceId rid = table.add_image("main", pixels(2, 3, 9)).value();
    auto image = table.image("main", rid);
    ASSERT_TRUE(image);
    EXPECT_EQ((*image)->width, 2);
    EXPECT_EQ((*image)->height, 3);
    EXPECT_EQ((*image)->rgba, std::vector<std::uint8_t>(24, 9));
}

TEST(ResourceTable, ClosedOrForeignObjectsDoNotExist) {
    ResourceTable table;
    const ResourceId rid = table.add_image("main", pixels(1, 1)).value();
    struct Case {
        std::string owner;
        ResourceId rid;
    };
    // Another page neither sees nor closes it; an id never given out is unknown.
    for (const Case& c : {Case{"splash", rid}, Case{"main", rid + 1}}) {
        EXPECT_EQ(table.image(c.owner, c.rid).error().message,
                  "resource not found: " + std::to_string(c.rid));
        EXPECT_EQ(table.close(c.owner, c.rid).error().message,
                  "resource not found: " + std::to_string(c.rid));
    }
    ASSERT_TRUE(table.image("main", rid));
    ASSERT_TRUE(table.close("main", rid));
    EXPECT_EQ(table.image("main", rid).error().message, "resource not found: 1");
    EXPECT_EQ(table.close("main", rid).error().message, "resource not found: 1");
}

TEST(ResourceTable, DroppingAnOwnerReleasesOnlyItsObjects) {
    ResourceTable table;
    const ResourceId a = table.add_image("main", pixels(1, 1)).value();
    const ResourceId b = table.add_image("splash", pixels(1, 1)).value();
    const ResourceId c = table.add_image("main", pixels(1, 1)).value();
    table.drop_owner("main");
    EXPECT_FALSE(table.image("main", a));
    EXPECT_FALSE(table.image("main", c));
    EXPECT_TRUE(table.image("splash", b));
    EXPECT_EQ(table.size(), 1u);
}

TEST(ResourceTable, CapsWhatOnePageHolds) {
    ResourceTable table;
    // 64 images of 4 MiB fill the byte budget of one page.
    for (int i = 0; i < 64; ++i) ASSERT_TRUE(table.add_image("main", pixels(1024, 1024)));
    // 64 × 1024 × 1024 × 4 = 268435456 bytes, so even a 4-byte image is refused afterwards.
    auto refused = table.add_image("main", pixels(1, 1));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message,
              "a page may hold at most 268435456 bytes of images; close some with resources.close");
    // The budget is per owner: splash can still add while main is full.
    EXPECT_TRUE(table.add_image("splash", pixels(1, 1)));
    // Dropping main frees its byte budget for the count test below.
    table.drop_owner("main");

    // 4096 images of 4 bytes stay far under the byte cap, so only the count limit refuses the next
    // one.
    for (std::size_t i = 0; i < kMaxResourcesPerWebview; ++i)
        ASSERT_TRUE(table.add_image("main", pixels(1, 1)));
    EXPECT_EQ(table.add_image("main", pixels(1, 1)).error().message,
              "a page may hold at most 4096 resources; close some with resources.close");
}

TEST(ResourceIdArg, AcceptsOnlyPositiveWholeNumbers) {
    EXPECT_EQ(resource_id_arg(json::Object{{"rid", 5}}).value(), 5u);
    // The upper bound 9007199254740991 is 2^53 − 1; 2^53, zero, negatives, fractions, strings and
    // null are all rejected with this one text.
    const std::string must = R"(argument "rid" must be an integer from 1 to 9007199254740991)";
    for (const json::Value& bad :
         {json::Value(0), json::Value(-3), json::Value(1.25), json::Value("5"),
          json::Value(9007199254740992.0), json::Value()}) {
        EXPECT_EQ(resource_id_arg(json::Object{{"rid", bad}}).error().message, must) << bad.dump();
    }
    // A missing key gets its own message.
    EXPECT_EQ(resource_id_arg(json::Object{}).error().message, R"(missing argument "rid")");
}

}  // namespace
}  // namespace shell::gtk
