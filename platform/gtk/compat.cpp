// Differences between GDK backends live here.
#include <gdk/gdkx.h>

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

}  // namespace shell::gtk
