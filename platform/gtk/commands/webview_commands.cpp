/*
 * Answers webview.list, webview.position and webview.size. Each view is reached through its
 * window's record and measured relative to that window, so its position is an offset within the
 * window, not a place on the screen.
 */
#include "../app_state.hpp"
#include "command_groups.hpp"
#include "json_shapes.hpp"
#include "window_geometry.hpp"

namespace shell::gtk {

namespace {

// The web view's place inside its window. Before it is laid out it fills the window.
Rect webview_rect(const WindowRecord& record) {
    // Before realisation GTK has no allocation to report, so the answer is the window's inner size
    // at offset 0,0.
    GtkWidget* view = GTK_WIDGET(record.webview);
    if (!gtk_widget_get_realized(view)) {
        const Rect window = inner_rect(record.window);
        return Rect{0, 0, window.width, window.height};
    }
    Rect rect;
    // Maps the view's top-left corner into the window's coordinate space.
    gtk_widget_translate_coordinates(view, GTK_WIDGET(record.window), 0, 0, &rect.x, &rect.y);
    rect.width = gtk_widget_get_allocated_width(view);
    rect.height = gtk_widget_get_allocated_height(view);
    return rect;
}

template <class Read>
HostCommand query(Read read) {
    return [read](const CommandCall& c, ResponderPtr r) {
        auto record = target_webview(c);
        if (!record) return r->reject(record.error().message);
        r->resolve(read(webview_rect(**record)));
    };
}

// Each window holds one web view with the same label, so both fields carry the same text.
void list(const CommandCall& c, ResponderPtr r) {
    json::Array views;
    for (const std::string& label : AppHandle(c.state.shared_from_this()).window_labels())
        views.emplace_back(json::Object{{"label", label}, {"window_label", label}});
    r->resolve(std::move(views));
}

}  // namespace

void register_webview_commands(const CommandRegistrar& add) {
    add("webview.list", list);
    add("webview.position", query([](const Rect& rect) { return position_json(rect.x, rect.y); }));
    add("webview.size", query([](const Rect& rect) { return size_json(rect.width, rect.height); }));
}

}  // namespace shell::gtk
