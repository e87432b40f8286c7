// Differences between GDK backends live here.
#include <gdk/gdkx.h>
#include <glib.h>

#include "window_record.hpp"

namespace shell::gtk {

void present_window(GtkWindow* window) {
    GdkWindow* native = gtk_widget_get_window(GTK_WIDGET(window));
    // X window managers refuse focus to a request without a timestamp newer than the
    // user's last input; the server time is the newest there is.
    if (native != nullptr && GDK_IS_X11_WINDOW(native)) {
        gtk_window_present_with_time(window, gdk_x11_get_server_time(native));
        return;
    }
    gtk_window_present(window);
}


void paint_native_background(GtkWidget* window, const GdkRGBA& color) {
    // Until GTK draws, the X server shows the native window's own background; without one
    // it shows black for a moment when the window maps. GTK 3 deprecates setting it, but
    // it is the only way to give the server a colour to paint.
    auto* heap = new GdkRGBA(color);
    g_signal_connect_data(
        window, "realize", G_CALLBACK(+[](GtkWidget* widget, gpointer data) {
            G_GNUC_BEGIN_IGNORE_DEPRECATIONS
            gdk_window_set_background_rgba(gtk_widget_get_window(widget),
                                           static_cast<GdkRGBA*>(data));
            G_GNUC_END_IGNORE_DEPRECATIONS
        }),
        heap, [](gpointer data, GClosure*) { delete static_cast<GdkRGBA*>(data); },
        G_CONNECT_DEFAULT);
}

bool has_gpu_render_node() {
    GDir* dir = g_dir_open("/dev/dri", 0, nullptr);
    if (dir == nullptr) return false;
    bool found = false;
    while (const char* name = g_dir_read_name(dir)) {
        if (g_str_has_prefix(name, "renderD")) {
            found = true;
            break;
        }
    }
    g_dir_close(dir);
    return found;
}

void choose_rendering(WebKitSettings* settings) {
    // Without a GPU render node (virtual machines, Xvfb) WebKit's accelerated compositing
    // paints nothing at all; software painting keeps pages visible there.
    if (!has_gpu_render_node())
        webkit_settings_set_hardware_acceleration_policy(settings,
                                                         WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

}  // namespace shell::gtk
