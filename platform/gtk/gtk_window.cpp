/*
 * Implements the public window API on GTK. WindowBuilder collects a Definition, and build, on the
 * event-loop thread, creates the toplevel window, its web view and geometry, registers a
 * WindowRecord in AppState::windows under the label, and starts loading the page. Window and
 * AppHandle refer to windows only by label and look the record up under windows_mutex on each use;
 * Window operations either run directly on the event-loop thread or are posted there. When a
 * native window is destroyed its record is removed and freed, and the GTK main loop quits once no
 * windows remain.
 */
#include <gtk/gtk.h>

#include "app_state.hpp"
#include "gdk_color.hpp"
#include "shell/core/app_local.hpp"
#include "ui_thread.hpp"
#include "window_record.hpp"

namespace shell {

namespace {

// Colour channels are written as integers and alpha is scaled to the range 0 to 1; for example, an
// alpha of 128 becomes 0.501961 after std::to_string's six decimals.
std::string css_color(Color c) {
    return "rgba(" + std::to_string(c.red) + "," + std::to_string(c.green) + "," +
           std::to_string(c.blue) + "," + std::to_string(c.alpha / 255.0) + ")";
}

// Colours the window twice: through a CSS provider at application priority for what GTK draws, and
// through paint_native_background for what the server shows first. The style context keeps the
// provider, so the local reference can drop.
void paint_window_background(GtkWidget* window, Color color) {
    auto provider = gtk::GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    const std::string css = "window { background-color: " + css_color(color) + "; }";
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                   GTK_STYLE_PROVIDER(provider.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk::paint_native_background(window, gtk::to_gdk_rgba(color));
}

GdkRectangle primary_work_area() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // Servers without RandR primary information report none; take the first monitor.
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    GdkRectangle area{0, 0, 0, 0};
    // With no monitor at all, the area stays all zeros.
    if (monitor != nullptr) gdk_monitor_get_workarea(monitor, &area);
    return area;
}

void apply_geometry(GtkWindow* window, GtkWidget* webview, const WindowBuilder::Definition& def) {
    const Size size = def.inner_size;
    gtk_window_set_resizable(window, def.resizable ? TRUE : FALSE);
    // For a resizable window the inner size is only its starting size; the user can change it
    // later.
    if (def.resizable) {
        gtk_window_set_default_size(window, size.width, size.height);
    } else {
        // A fixed window takes its content's size, so the content asks for exactly it.
        gtk_widget_set_size_request(webview, size.width, size.height);
    }
    // Minimum-size hints apply only to resizable windows, because a fixed window is already pinned
    // by its content's size request.
    if (def.min_inner_size && def.resizable) {
        GdkGeometry hints{};
        hints.min_width = def.min_inner_size->width;
        hints.min_height = def.min_inner_size->height;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    // Centring uses the inner size. For example, a work area at x 0 that is 1920 wide and a window
    // 800 wide give x = (1920 - 800) / 2 = 560, with integer division.
    if (def.center) {
        const GdkRectangle area = primary_work_area();
        gtk_window_move(window, area.x + (area.width - size.width) / 2,
                        area.y + (area.height - size.height) / 2);
    }
}

void on_window_destroyed(GtkWidget*, gpointer data) {
    auto* record = static_cast<gtk::WindowRecord*>(data);
    auto state = record->state.lock();
    if (!state) return;
    std::unique_ptr<gtk::WindowRecord> owned;
    bool none_left = false;
    {
        std::lock_guard lock(state->windows_mutex);
        auto it = state->windows.find(record->label);
        // If the label is gone or now maps to another record (a later window reusing the label),
        // this record is not the one in the map and nothing is removed.
        if (it == state->windows.end() || it->second.get() != record) return;
        owned = std::move(it->second);
        state->windows.erase(it);
        none_left = state->windows.empty();
    }
    // The record (and its signal connections) goes outside the lock.
    owned.reset();
    // Quitting only after the map is empty means that closing the last window ends the main loop.
    if (none_left) gtk_main_quit();
}

// Only app-local URLs are rewritten through app_local_url; any other value is loaded as given.
std::string content_uri(const WebviewUrl& url) {
    return url.kind == WebviewUrl::Kind::AppLocal ? app_local_url(url.value) : url.value;
}

// Runs `op` on the window's record now when on the event-loop thread, else queued.
Expected<void> on_window(const std::shared_ptr<AppState>& state, const std::string& label,
                         bool always_queue, std::function<void(gtk::WindowRecord&)> op) {
    // On the event-loop thread the operation runs before returning, so a missing window is
    // reported as an error.
    if (state->on_ui_thread() && !always_queue) {
        gtk::WindowRecord* record = state->find_window(label);
        if (record == nullptr) return fail("window not found: " + label);
        op(*record);
        return {};
    }
    {
        std::lock_guard lock(state->windows_mutex);
        if (!state->windows.contains(label)) return fail("window not found: " + label);
    }
    // The lambda holds its own copy of the shared state pointer, which keeps AppState alive until
    // the work has run.
    gtk::post_to_ui([state, label, op = std::move(op)] {
        if (gtk::WindowRecord* record = state->find_window(label)) op(*record);
    });
    return {};
}

}  // namespace

// The pointer is returned after the lock is released. It stays valid only while the record remains
// in the map, and on_window_destroyed removes it on the event-loop thread.
gtk::WindowRecord* AppState::find_window(std::string_view label) const {
    std::lock_guard lock(windows_mutex);
    auto it = windows.find(label);
    return it == windows.end() ? nullptr : it->second.get();
}

Window::Window(std::shared_ptr<AppState> state, std::string label)
    : state_(std::move(state)), label_(std::move(label)) {}

Expected<void> Window::show() const {
    return on_window(state_, label_, false,
                     [](gtk::WindowRecord& r) { gtk_widget_show(GTK_WIDGET(r.window)); });
}

Expected<void> Window::hide() const {
    return on_window(state_, label_, false,
                     [](gtk::WindowRecord& r) { gtk_widget_hide(GTK_WIDGET(r.window)); });
}

// Hidden windows, minimised windows and a window that is already active are left alone, so
// focusing never unhides, restores or re-raises a window.
Expected<void> Window::set_focus() const {
    return on_window(state_, label_, false, [](gtk::WindowRecord& r) {
        GtkWidget* widget = GTK_WIDGET(r.window);
        if (!gtk_widget_get_visible(widget)) return;
        GdkWindow* native = gtk_widget_get_window(widget);
        if (native != nullptr && (gdk_window_get_state(native) & GDK_WINDOW_STATE_ICONIFIED)) return;
        if (gtk_window_is_active(r.window)) return;
        gtk::present_window(r.window);
    });
}

// Passing true queues the close even on the event-loop thread, so the window is destroyed after
// the caller returns rather than during the call.
Expected<void> Window::close() const {
    // The same request the user makes; nothing handles it, so the window is destroyed.
    return on_window(state_, label_, true,
                     [](gtk::WindowRecord& r) { gtk_window_close(r.window); });
}

AppHandle::AppHandle(std::shared_ptr<AppState> state) : state_(std::move(state)) {}

// Existence is checked only at this moment. The returned Window can outlive its window, and its
// operations then fail with "window not found".
std::optional<Window> AppHandle::get_window(std::string_view label) const {
    std::lock_guard lock(state_->windows_mutex);
    if (!state_->windows.contains(label)) return std::nullopt;
    return Window(state_, std::string(label));
}

// Returns a copy of the labels taken under the lock, so it does not change as windows open or
// close afterwards.
std::vector<std::string> AppHandle::window_labels() const {
    std::lock_guard lock(state_->windows_mutex);
    std::vector<std::string> labels;
    for (const auto& [label, record] : state_->windows) labels.push_back(label);
    return labels;
}

const Context& AppHandle::context() const { return state_->context; }

WindowBuilder::WindowBuilder(AppHandle app, std::string label, WebviewUrl url)
    : app_(std::move(app)) {
    def_.label = std::move(label);
    def_.url = std::move(url);
}

WindowBuilder& WindowBuilder::title(std::string value) { def_.title = std::move(value); return *this; }
WindowBuilder& WindowBuilder::inner_size(int w, int h) { def_.inner_size = {w, h}; return *this; }
WindowBuilder& WindowBuilder::min_inner_size(int w, int h) { def_.min_inner_size = Size{w, h}; return *this; }
WindowBuilder& WindowBuilder::resizable(bool v) { def_.resizable = v; return *this; }
WindowBuilder& WindowBuilder::decorations(bool v) { def_.decorations = v; return *this; }
WindowBuilder& WindowBuilder::center() { def_.center = true; return *this; }
WindowBuilder& WindowBuilder::visible(bool v) { def_.visible = v; return *this; }
WindowBuilder& WindowBuilder::always_on_top(bool v) { def_.always_on_top = v; return *this; }
WindowBuilder& WindowBuilder::skip_taskbar(bool v) { def_.skip_taskbar = v; return *this; }
WindowBuilder& WindowBuilder::background_color(Color v) { def_.background = v; return *this; }
WindowBuilder& WindowBuilder::accept_first_mouse(bool v) { def_.accept_first_mouse = v; return *this; }
WindowBuilder& WindowBuilder::initialization_script(InitScript s) { def_.scripts.push_back(std::move(s)); return *this; }
WindowBuilder& WindowBuilder::on_page_load(PageLoadHook hook) { def_.on_page_load = std::move(hook); return *this; }

// The record is fully set up and inserted into the map before the destroy handler is connected and
// before loading starts, so page-load hooks and commands triggered by the first load can find the
// window.
Expected<Window> WindowBuilder::build() {
    const std::shared_ptr<AppState>& state = app_.state();
    if (!state->on_ui_thread()) return fail("windows are created on the event-loop thread");
    if (state->find_window(def_.label) != nullptr)
        return fail("a window labelled \"" + def_.label + "\" already exists");

    auto record = std::make_unique<gtk::WindowRecord>();
    record->state = state;
    record->label = def_.label;
    record->on_page_load = def_.on_page_load;

    GtkWidget* widget = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(widget);
    record->window = window;
    gtk_window_set_title(window, def_.title.c_str());
    gtk_window_set_decorated(window, def_.decorations ? TRUE : FALSE);
    gtk_window_set_keep_above(window, def_.always_on_top ? TRUE : FALSE);
    gtk_window_set_skip_taskbar_hint(window, def_.skip_taskbar ? TRUE : FALSE);
    // The skip_taskbar flag also sets the pager hint, so one flag hides the window from both.
    gtk_window_set_skip_pager_hint(window, def_.skip_taskbar ? TRUE : FALSE);
    if (def_.background) paint_window_background(widget, *def_.background);

    WebKitWebView* webview = gtk::create_webview(*state, *record, def_);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(webview));
    // The web view is shown even when the window is not, so a later show of the window brings its
    // content with it.
    gtk_widget_show(GTK_WIDGET(webview));
    // Geometry comes after the view is added, because a fixed-size window sets its size request on
    // that view.
    apply_geometry(window, GTK_WIDGET(webview), def_);

    gtk::WindowRecord* raw = record.get();
    {
        std::lock_guard lock(state->windows_mutex);
        state->windows.emplace(def_.label, std::move(record));
    }
    // The raw pointer stays valid until on_window_destroyed takes the record out of the map and
    // frees it.
    g_signal_connect(widget, "destroy", G_CALLBACK(on_window_destroyed), raw);

    webkit_web_view_load_uri(webview, content_uri(def_.url).c_str());
    // With visible set to false, the window stays hidden until Window::show is called.
    if (def_.visible) gtk_widget_show(widget);
    return Window(state, def_.label);
}

}  // namespace shell
