#pragma once

#include <string>
#include <string_view>

#include "shell/core/json.hpp"

namespace shell::gtk {

// The shapes in which geometry goes back to pages, all in logical pixels.

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct MonitorInfo {
    std::string name;
    Rect geometry;
    int scale_factor = 1;
    Rect work_area;
};

json::Value size_json(int width, int height);  // {width, height}
json::Value position_json(int x, int y);       // {x, y}
json::Value rect_json(const Rect& rect);       // {position, size}
json::Value monitor_json(
    const MonitorInfo& monitor);  // {name, position, size, scale_factor, work_area}

// "dark" or "light": dark when the application asks for the dark variant or the theme's
// name says so ("Adwaita-dark", "Adwaita:dark").
std::string_view theme_name(bool prefer_dark, std::string_view gtk_theme);

}  // namespace shell::gtk
