/*
 * Tests two JSON-facing helpers: monitor_json, which splits a monitor's geometry and work area
 * into nested position and size objects, and theme_name, which maps a dark preference flag and a
 * GTK theme name to "dark" or "light".
 */
#include "json_shapes.hpp"

#include <gtest/gtest.h>

namespace shell::gtk {
namespace {

TEST(JsonShapes, MonitorCarriesGeometryAndWorkArea) {
    // Rect fields run x, y, width, height, as the expected JSON shows.
    const MonitorInfo monitor{"screen", Rect{10, 20, 1280, 1024}, 2, Rect{10, 50, 1280, 994}};
    auto expected = json::parse(
        R"({"name":"screen","position":{"x":10,"y":20},"size":{"width":1280,"height":1024},)"
        R"("scale_factor":2,"work_area":{"position":{"x":10,"y":50},)"
        R"("size":{"width":1280,"height":994}}})");
    ASSERT_TRUE(expected);
    EXPECT_EQ(monitor_json(monitor), *expected);
}

TEST(ThemeName, DarkWhenAskedForOrNamed) {
    struct Case {
        bool prefer_dark;
        std::string theme;
        std::string_view expected;
    };
    // Dark comes from the flag, or from a theme ending in "-dark" or ":dark" in any letter case;
    // "Darkish" and an empty name stay light.
    const std::vector<Case> cases = {
        {false, "Adwaita", "light"},
        {true, "Adwaita", "dark"},
        {false, "Adwaita-dark", "dark"},
        {false, "Adwaita:dark", "dark"},
        {false, "HighContrast-DARK", "dark"},
        {false, "Darkish", "light"},
        {false, "", "light"},
    };
    for (const auto& [prefer_dark, theme, expected] : cases)
        EXPECT_EQ(theme_name(prefer_dark, theme), expected) << theme << " " << prefer_dark;
}

}  // namespace
}  // namespace shell::gtk
