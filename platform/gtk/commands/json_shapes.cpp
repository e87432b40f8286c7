/*
 * Builds the JSON objects that carry sizes, positions, rectangles and monitor descriptions back to
 * pages, with the smaller shapes nested inside the larger ones. It also derives a light or dark
 * theme name from the application's preference and the theme name.
 */
#include "json_shapes.hpp"

#include <algorithm>
#include <cctype>

namespace shell::gtk {

json::Value size_json(int width, int height) {
    return json::Object{{"width", width}, {"height", height}};
}

json::Value position_json(int x, int y) { return json::Object{{"x", x}, {"y", y}}; }

json::Value rect_json(const Rect& rect) {
    return json::Object{{"position", position_json(rect.x, rect.y)},
                        {"size", size_json(rect.width, rect.height)}};
}

json::Value monitor_json(const MonitorInfo& monitor) {
    return json::Object{
        {"name", monitor.name},
        {"position", position_json(monitor.geometry.x, monitor.geometry.y)},
        {"size", size_json(monitor.geometry.width, monitor.geometry.height)},
        {"scale_factor", monitor.scale_factor},
        {"work_area", rect_json(monitor.work_area)},
    };
}

std::string_view theme_name(bool prefer_dark, std::string_view gtk_theme) {
    std::string lower(gtk_theme);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Matching is case-insensitive, so "Adwaita-Dark" counts as dark, while a name such as
    // "Darkness" does not, because only the two suffixes are checked.
    const bool dark_theme = lower.ends_with("-dark") || lower.ends_with(":dark");
    return prefer_dark || dark_theme ? "dark" : "light";
}

}  // namespace shell::gtk
