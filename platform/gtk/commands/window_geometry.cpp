/*
 * Measures windows and monitors through GTK and GDK. While a window is unrealised or not visible,
 * its position and size are the ones GTK will request. Once it is mapped, positions come from the
 * native GDK window. describe turns a monitor into MonitorInfo from its model name, full geometry,
 * work area and scale factor.
 */
#include "window_geometry.hpp"

namespace shell::gtk {

namespace {

// The native window once the window is on screen; before that GTK has only its wishes.
GdkWindow* mapped_native(GtkWindow* window) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    // A realised but hidden window also counts as not on screen.
    return native != nullptr && gdk_window_is_visible(native) ? native : nullptr;
}

Rect requested_rect(GtkWindow* window) {
    Rect rect;
    gtk_window_get_position(window, &rect.x, &rect.y);
    gtk_window_get_size(window, &rect.width, &rect.height);
    return rect;
}

Rect to_rect(const GdkRectangle& r) { return Rect{r.x, r.y, r.width, r.height}; }

MonitorInfo describe(GdkMonitor* monitor) {
    MonitorInfo info;
    const char* model = gdk_monitor_get_model(monitor);
    info.name = model != nullptr ? model : "";
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    info.geometry = to_rect(area);
    gdk_monitor_get_workarea(monitor, &area);
    info.work_area = to_rect(area);
    info.scale_factor = gdk_monitor_get_scale_factor(monitor);
    return info;
}

}  // namespace

Rect inner_rect(GtkWindow* window) {
    // The size always comes from GTK. Only the position is replaced, by the origin in root
    // coordinates, once the window is mapped.
    Rect rect = requested_rect(window);
    if (GdkWindow* native = mapped_native(window)) gdk_window_get_origin(native, &rect.x, &rect.y);
    return rect;
}

Rect outer_rect(GtkWindow* window) {
    GdkWindow* native = mapped_native(window);
    if (native == nullptr) return requested_rect(window);
    GdkRectangle frame;
    // The frame extents include any decorations the window manager draws.
    gdk_window_get_frame_extents(native, &frame);
    return to_rect(frame);
}

bool has_window_state(GtkWindow* window, GdkWindowState state) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    // Unlike the rectangles, this needs only realisation, not visibility, so a hidden but realised
    // window still reports its bits.
    return native != nullptr && (gdk_window_get_state(native) & state) != 0;
}

std::vector<MonitorInfo> all_monitors() {
    GdkDisplay* display = gdk_display_get_default();
    std::vector<MonitorInfo> monitors;
    const int count = gdk_display_get_n_monitors(display);
    // Monitors are listed in display index order.
    for (int i = 0; i < count; ++i)
        monitors.push_back(describe(gdk_display_get_monitor(display, i)));
    return monitors;
}

std::optional<MonitorInfo> primary_monitor() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Falls back to monitor 0, and a display with no monitors gives nullopt.
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return std::nullopt;
    return describe(monitor);
}

std::optional<MonitorInfo> monitor_of(GtkWindow* window) {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = nullptr;
    if (GdkWindow* native = mapped_native(window)) {
        monitor = gdk_display_get_monitor_at_window(display, native);
    } else {
        // Uses the centre of the requested rectangle with integer halving: x 100 and width 801
        // give 500.
        const Rect rect = requested_rect(window);
        monitor = gdk_display_get_monitor_at_point(display, rect.x + rect.width / 2,
                                                   rect.y + rect.height / 2);
    }
    if (monitor == nullptr) return std::nullopt;
    return describe(monitor);
}

}  // namespace shell::gtk
