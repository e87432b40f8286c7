/*
 * Registers the window.* commands. Every handler first resolves its target with target_window and
 * rejects with that error when the label is unknown. Queries then read a value from the GtkWindow
 * and resolve with it as JSON. Actions go through the app's Window wrapper, except
 * toggle_maximize, which calls GTK directly. The query factory builds handlers from a reading
 * lambda, and state_query, size_query and position_query build on it for window-manager state bits
 * and for inner or outer rectangles.
 */
#include "../app_state.hpp"
#include "command_groups.hpp"
#include "json_shapes.hpp"
#include "window_geometry.hpp"

namespace shell::gtk {

namespace {

// A query answered from the target window.
template <class Read>
HostCommand query(Read read) {
    return [read](const CommandCall& c, ResponderPtr r) {
        auto record = target_window(c);
        if (!record) return r->reject(record.error().message);
        // The lambda's result, whether a bool, string, number or ready-made JSON, is wrapped in a
        // json::Value for the reply.
        r->resolve(json::Value(read((*record)->window)));
    };
}

HostCommand state_query(GdkWindowState state) {
    return query([state](GtkWindow* w) { return has_window_state(w, state); });
}

HostCommand size_query(Rect (*measure)(GtkWindow*)) {
    return query([measure](GtkWindow* w) {
        const Rect rect = measure(w);
        return size_json(rect.width, rect.height);
    });
}

HostCommand position_query(Rect (*measure)(GtkWindow*)) {
    return query([measure](GtkWindow* w) {
        const Rect rect = measure(w);
        return position_json(rect.x, rect.y);
    });
}

// Takes a const member of Window that returns Expected<void>. A failed action rejects with its
// message, and success resolves with null.
HostCommand window_action(Expected<void> (Window::*action)() const) {
    return [action](const CommandCall& c, ResponderPtr r) {
        auto record = target_window(c);
        if (!record) return r->reject(record.error().message);
        // The wrapper is built from the app and the target's label.
        const Window window(c.state.shared_from_this(), (*record)->label);
        if (auto done = (window.*action)(); !done) return r->reject(done.error().message);
        r->resolve(nullptr);
    };
}

// A missing monitor becomes JSON null rather than a rejection.
json::Value optional_monitor(const std::optional<MonitorInfo>& monitor) {
    return monitor ? monitor_json(*monitor) : json::Value();
}

std::string_view theme_of(GtkWindow* window) {
    gboolean prefer_dark = FALSE;
    char* raw_name = nullptr;
    // The property list ends with nullptr. The theme name comes back as a newly allocated string,
    // which GCharPtr frees.
    g_object_get(gtk_widget_get_settings(GTK_WIDGET(window)), "gtk-application-prefer-dark-theme",
                 &prefer_dark, "gtk-theme-name", &raw_name, nullptr);
    const GCharPtr name(raw_name);
    // GTK_THEME overrides the theme setting for the whole process.
    const char* forced = g_getenv("GTK_THEME");
    // The environment variable comes first, then the name from the settings, then an empty name.
    const char* effective = forced != nullptr ? forced : name ? name.get() : "";
    return theme_name(prefer_dark == TRUE, effective);
}

void list(const CommandCall& c, ResponderPtr r) {
    json::Array labels;
    // The labels come from a temporary vector, so they are moved into the reply.
    for (std::string& label : AppHandle(c.state.shared_from_this()).window_labels())
        labels.emplace_back(std::move(label));
    r->resolve(std::move(labels));
}

void toggle_maximize(const CommandCall& c, ResponderPtr r) {
    auto record = target_window(c);
    if (!record) return r->reject(record.error().message);
    GtkWindow* window = (*record)->window;
    // The choice follows GTK's current view of the window, and the reply is sent at once, before
    // the window manager has acted.
    if (gtk_window_is_maximized(window))
        gtk_window_unmaximize(window);
    else
        gtk_window_maximize(window);
    r->resolve(nullptr);
}

}  // namespace

void register_window_commands(const CommandRegistrar& add) {
    add("window.list", list);
    // A window without a title answers with an empty string, not null.
    add("window.title", query([](GtkWindow* w) {
            const char* title = gtk_window_get_title(w);
            return std::string(title != nullptr ? title : "");
        }));
    add("window.is_visible",
        query([](GtkWindow* w) { return gtk_widget_get_visible(GTK_WIDGET(w)) == TRUE; }));
    add("window.is_focused", query([](GtkWindow* w) { return gtk_window_is_active(w) == TRUE; }));
    add("window.is_maximized",
        query([](GtkWindow* w) { return gtk_window_is_maximized(w) == TRUE; }));
    add("window.is_minimized", state_query(GDK_WINDOW_STATE_ICONIFIED));
    add("window.is_fullscreen", state_query(GDK_WINDOW_STATE_FULLSCREEN));
    add("window.is_decorated",
        query([](GtkWindow* w) { return gtk_window_get_decorated(w) == TRUE; }));
    add("window.is_resizable",
        query([](GtkWindow* w) { return gtk_window_get_resizable(w) == TRUE; }));
    // GTK keeps the wish to stay on top private until the window is mapped; the window
    // manager's answer is what counts.
    add("window.is_always_on_top", state_query(GDK_WINDOW_STATE_ABOVE));
    add("window.inner_size", size_query(inner_rect));
    add("window.outer_size", size_query(outer_rect));
    add("window.inner_position", position_query(inner_rect));
    add("window.outer_position", position_query(outer_rect));
    // This is the integer scale GTK applies to this window's widgets.
    add("window.scale_factor",
        query([](GtkWindow* w) { return gtk_widget_get_scale_factor(GTK_WIDGET(w)); }));
    add("window.current_monitor",
        query([](GtkWindow* w) { return optional_monitor(monitor_of(w)); }));
    add("window.primary_monitor",
        query([](GtkWindow*) { return optional_monitor(primary_monitor()); }));
    add("window.available_monitors", query([](GtkWindow*) {
            json::Array monitors;
            for (const MonitorInfo& monitor : all_monitors())
                monitors.push_back(monitor_json(monitor));
            return monitors;
        }));
    // Copied into a std::string so the reply owns the text.
    add("window.theme", query([](GtkWindow* w) { return std::string(theme_of(w)); }));
    add("window.toggle_maximize", toggle_maximize);
    add("window.show", window_action(&Window::show));
    add("window.hide", window_action(&Window::hide));
    add("window.close", window_action(&Window::close));
    add("window.set_focus", window_action(&Window::set_focus));
}

}  // namespace shell::gtk
